#include "fileio/staging_owner.h"

#include "fileio/this_process.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <unistd.h>

namespace tw::staging
{
namespace
{

std::string linkText(const char* path)
{
    char buffer[256];
    const ssize_t n = ::readlink(path, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, size_t(n)) : std::string();
}

// Up to `limit` bytes of a small file; empty where it cannot be read.
std::string smallFile(const char* path, size_t limit)
{
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return {};
    std::string text(limit, '\0');
    size_t got = 0;
    while (got < limit) {
        const ssize_t n = ::read(fd, text.data() + got, limit - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    ::close(fd);
    text.resize(got);
    return text;
}

// Field 22 of a process's stat line: when it started, in clock ticks after
// boot. The command name (field 2) may hold spaces and parentheses, so the
// fields are counted from its last ')'.
std::optional<uint64_t> startIn(const std::string& stat)
{
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return std::nullopt;
    const char* at = stat.c_str() + close + 1;
    for (int field = 3; field < 22; ++field) {
        at = std::strchr(at + 1, ' ');
        if (at == nullptr)
            return std::nullopt;
    }
    char* end = nullptr;
    errno = 0;
    const unsigned long long start = std::strtoull(at + 1, &end, 10);
    if (errno != 0 || end == at + 1 || (*end != ' ' && *end != '\n' && *end != '\0'))
        return std::nullopt;
    return uint64_t(start);
}

std::optional<uint64_t> startOf(const std::string& process)
{
    // A stat line is a few hundred bytes; a long command name adds little.
    return startIn(smallFile(("/proc/" + process + "/stat").c_str(), 1024));
}

// FNV-1a: fixed by its definition, so every build of the program gives a
// machine the same mark.
uint64_t fnv1a(const std::string& bytes)
{
    uint64_t hash = 14695981039346656037ULL;
    for (const char b : bytes) {
        hash ^= uint8_t(b);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::string markOf(const std::string& pidNamespace, const std::string& timeNamespace)
{
    char host[HOST_NAME_MAX + 1] {};
    (void)::gethostname(host, sizeof host - 1);
    const std::string machine = smallFile("/etc/machine-id", 64);
    const uint64_t hash = fnv1a(std::string(host) + '\0' + machine + '\0' + pidNamespace + '\0' + timeNamespace);
    static constexpr char digits[] = "0123456789abcdef";
    std::string mark(markLength, '0');
    for (size_t i = 0; i < markLength; ++i)
        mark[i] = digits[(hash >> (4 * (markLength - 1 - i))) & 0xF];
    return mark;
}

std::optional<Owner> seenBySystem()
{
    const long pid = long(thisProcessId());
    // A /proc of another process namespace (or none) would answer for
    // other processes than the ids this one sees.
    if (linkText("/proc/self") != std::to_string(pid))
        return std::nullopt;
    const auto started = startOf("self");
    const std::string pidNamespace = linkText("/proc/self/ns/pid");
    if (!started || *started == 0 || pidNamespace.empty())
        return std::nullopt;
    // Start times are told relative to the reader's time namespace (older
    // kernels have none: the link is then missing for every run alike).
    return Owner { markOf(pidNamespace, linkText("/proc/self/ns/time")), pid, *started };
}

// A number as std::to_string writes it (no sign, no leading zero), of at
// most `maxDigits` digits, taken from the front of `text`.
std::optional<uint64_t> takeNumber(std::string_view& text, size_t maxDigits)
{
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
        ++digits;
    if (digits == 0 || digits > maxDigits || (digits > 1 && text[0] == '0'))
        return std::nullopt;
    uint64_t value = 0;
    for (size_t i = 0; i < digits; ++i)
        value = value * 10 + uint64_t(text[i] - '0');
    text.remove_prefix(digits);
    return value;
}

bool takeSeparator(std::string_view& text)
{
    if (text.empty() || text[0] != '-')
        return false;
    text.remove_prefix(1);
    return true;
}

std::mutex known;
long knownFor = 0; // the process the cached answer is of: a forked child asks again
std::optional<Owner> knownRun;

} // namespace

std::optional<Owner> thisRun()
{
    const std::lock_guard lock(known);
    if (knownFor != long(thisProcessId())) {
        knownRun = seenBySystem();
        knownFor = long(thisProcessId());
    }
    return knownRun;
}

Owner ownerOfNewNames()
{
    if (auto run = thisRun())
        return *run;
    return Owner { markOf({}, {}), long(thisProcessId()), 0 };
}

std::string textOf(const Owner& owner)
{
    return owner.mark + '-' + std::to_string(owner.pid) + '-' + std::to_string(owner.started);
}

std::optional<Owner> ownerOfText(std::string_view text)
{
    if (text.size() < markLength)
        return std::nullopt;
    std::string mark(text.substr(0, markLength));
    for (const char c : mark) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    text.remove_prefix(markLength);
    if (!takeSeparator(text))
        return std::nullopt;
    const auto pid = takeNumber(text, std::to_string(maxPid).size());
    if (!pid || *pid < 1 || *pid > uint64_t(maxPid) || !takeSeparator(text))
        return std::nullopt;
    // Nineteen digits hold any start a clock of ticks reaches, without overflow.
    const auto started = takeNumber(text, 19);
    if (!started || !text.empty())
        return std::nullopt;
    return Owner { std::move(mark), long(*pid), *started };
}

bool hasEnded(const Owner& owner)
{
    const auto self = thisRun();
    if (!self || owner.mark != self->mark || owner.started == 0 || owner.pid < 1 || owner.pid > maxPid)
        return false;
    if (const auto started = startOf(std::to_string(owner.pid)))
        return *started != owner.started;
    // Not shown: gone, or hidden from this user (/proc mounted with
    // hidepid); only the kernel's own answer tells the two apart.
    return ::kill(pid_t(owner.pid), 0) != 0 && errno == ESRCH;
}

} // namespace tw::staging
