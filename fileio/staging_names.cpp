#include "fileio/staging_names.h"

#include "fileio/paths.h"
#include "fileio/placing_record.h"
#include "fileio/staging_owner.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <random>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace tw::staging
{
namespace
{

constexpr char prefix[] = ".tw-";
constexpr char suffix[] = ".part";
constexpr char separator = '-';
constexpr size_t randomLength = 8;
constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// A patch names at most its outputs, the patched file and the old file at
// once; a slot is a plain buffer so that the signal handler only reads
// memory and calls unlink.
constexpr size_t slotCount = 32;
struct Slot {
    std::atomic<bool> used { false };
    char path[PATH_MAX] {};
};
std::array<Slot, slotCount> slots;
constexpr std::array<int, 4> endingSignals { SIGINT, SIGTERM, SIGHUP, SIGQUIT };
// previous[i] belongs to endingSignals[i]; an entry stays zeroed when that signal was ignored and
// so never got the handler.
std::array<struct sigaction, endingSignals.size()> previous {};

std::atomic<int> criticalDepth { 0 };
std::atomic<int> pendingSignal { 0 };

void removeAndEnd(int signal)
{
    for (Slot& slot : slots) {
        if (slot.used.load())
            ::unlink(slot.path);
    }
    // With the earlier action restored, the raise below ends the process as it would have without
    // this handler. Inside the handler the signal is blocked, so it is delivered once the handler
    // returns.
    for (size_t i = 0; i < endingSignals.size(); ++i) {
        if (endingSignals[i] == signal)
            ::sigaction(signal, &previous[i], nullptr);
    }
    ::raise(signal);
}

void onEndingSignal(int signal)
{
    // Recorded first: a section ending meanwhile sees it, or this handler
    // sees the section still open; one of the two ends the process.
    pendingSignal.store(signal);
    if (criticalDepth.load() > 0)
        return;
    removeAndEnd(signal);
}

void installOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (size_t i = 0; i < endingSignals.size(); ++i) {
            struct sigaction current {
            };
            ::sigaction(endingSignals[i], nullptr, &current);
            // A signal the program ignores stays ignored.
            if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
                continue;
            // Saved before the handler goes in, so a signal arriving right after still finds the
            // action to restore.
            previous[i] = current;
            struct sigaction mine {
            };
            mine.sa_handler = onEndingSignal;
            sigemptyset(&mine.sa_mask);
            ::sigaction(endingSignals[i], &mine, nullptr);
        }
    });
}

// Against the fine clock: time() reads a coarse one, which can lag the
// change time of a file just made into the second before it.
int64_t secondsSinceChange(const struct stat& st)
{
    struct timespec now {
    };
    ::clock_gettime(CLOCK_REALTIME, &now);
    return int64_t(now.tv_sec) - int64_t(st.st_ctim.tv_sec);
}

// The run a name says made it, when the whole name is one that
// freshNameBeside makes: ".tw-MARK-PID-START-RANDOM.part".
std::optional<Owner> ownerInName(std::string_view name)
{
    constexpr size_t prefixLength = sizeof prefix - 1;
    constexpr size_t suffixLength = sizeof suffix - 1;
    if (name.size() < prefixLength + suffixLength || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view body = name.substr(prefixLength, name.size() - prefixLength - suffixLength);
    const size_t last = body.rfind(separator);
    if (last == std::string_view::npos || body.size() - last - 1 != randomLength)
        return std::nullopt;
    for (const char c : body.substr(last + 1)) {
        if (c == '\0' || std::strchr(alphabet, c) == nullptr)
            return std::nullopt;
    }
    return ownerOfText(body.substr(0, last));
}

} // namespace

std::string freshNameBeside(const std::string& finalPath)
{
    const Owner owner = ownerOfNewNames();
    std::string name = prefix + textOf(owner) + separator;
    {
        // One engine for every thread; a forked child goes on from its
        // parent's state, but under its own process id.
        static std::mutex drawing;
        static std::mt19937_64 engine { std::random_device {}() };
        const std::lock_guard lock(drawing);
        for (size_t i = 0; i < randomLength; ++i)
            name += alphabet[engine() % (sizeof alphabet - 1)];
    }
    return inFolder(folderOf(finalPath), name + suffix);
}

bool isStagingName(const std::string& path)
{
    return ownerInName(lastComponentOf(path)).has_value();
}

void remember(const std::string& path)
{
    // The terminating NUL must fit too. A path this long, or one that finds all 32 slots taken, is
    // silently not remembered.
    if (path.size() >= PATH_MAX)
        return;
    installOnce();
    for (Slot& slot : slots) {
        if (slot.used.load())
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        // Set only after the copy, so the handler never unlinks a half-written path.
        slot.used.store(true);
        return;
    }
}

void forget(const std::string& path)
{
    placing_record::forgetStagingName(path);
    for (Slot& slot : slots) {
        if (slot.used.load() && path == slot.path) {
            slot.used.store(false);
            return;
        }
    }
}

bool interruptPending()
{
    return pendingSignal.load() != 0;
}

Critical::Critical()
{
    installOnce();
    criticalDepth.fetch_add(1);
}

Critical::~Critical()
{
    // fetch_sub returns the value before the subtraction: with two sections open, the first to end
    // sees 2 and the last sees 1.
    if (criticalDepth.fetch_sub(1) == 1) {
        const int signal = pendingSignal.load();
        if (signal != 0)
            removeAndEnd(signal);
    }
}

void removeIfAbandoned(int folder, const char* name, int minimumAgeSeconds)
{
    const auto owner = ownerInName(name);
    if (!owner || !hasEnded(*owner))
        return;
    const int fd = ::openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return;
    struct stat st {
    };
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && secondsSinceChange(st) >= minimumAgeSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        // Still the file that was locked under that name.
        struct stat entry {
        };
        if (::fstatat(folder, name, &entry, AT_SYMLINK_NOFOLLOW) == 0 && entry.st_dev == st.st_dev
            && entry.st_ino == st.st_ino)
            ::unlinkat(folder, name, 0);
    }
    ::close(fd);
}

namespace
{

// What the SweepOnce scopes alive have looked at.
struct Looked {
    std::mutex mutex;
    int scopes = 0;
    bool recovered = false;
    std::vector<std::pair<dev_t, ino_t>> folders;
};

Looked& looked()
{
    static Looked instance;
    return instance;
}

// Whether the open folder `dir` is to be listed: always outside a scope,
// once inside one.
bool firstLookAt(int dir)
{
    Looked& l = looked();
    const std::lock_guard lock(l.mutex);
    if (l.scopes == 0)
        return true;
    struct stat st {
    };
    if (::fstat(dir, &st) != 0)
        return true;
    const std::pair<dev_t, ino_t> id { st.st_dev, st.st_ino };
    if (std::find(l.folders.begin(), l.folders.end(), id) != l.folders.end())
        return false;
    l.folders.push_back(id);
    return true;
}

} // namespace

SweepOnce::SweepOnce()
{
    Looked& l = looked();
    const std::lock_guard lock(l.mutex);
    ++l.scopes;
}

SweepOnce::~SweepOnce()
{
    Looked& l = looked();
    const std::lock_guard lock(l.mutex);
    if (--l.scopes == 0) {
        l.recovered = false;
        l.folders.clear();
    }
}

void recoverEndedRunsOnce()
{
    {
        Looked& l = looked();
        const std::lock_guard lock(l.mutex);
        if (l.scopes > 0 && l.recovered)
            return;
        l.recovered = l.scopes > 0;
    }
    placing_record::recoverEndedRuns();
}

void sweepFolder(const std::string& folder, int minimumAgeSeconds)
{
    // What a killed run left half placed is put right first: its old files
    // wait under staging names that the sweep would take for abandoned.
    recoverEndedRunsOnce();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* listing = firstLookAt(dir) ? ::fdopendir(::dup(dir)) : nullptr;
    if (listing != nullptr) {
        while (const dirent* entry = ::readdir(listing)) {
            // A run whose record could not be taken up yet keeps its names
            // for a later command to put back.
            const auto owner = ownerInName(entry->d_name);
            if (owner && !placing_record::isPending(*owner))
                removeIfAbandoned(dir, entry->d_name, minimumAgeSeconds);
        }
        ::closedir(listing);
    }
    ::close(dir);
}

} // namespace tw::staging
