#include "fileio/staging_names.h"

#include "fileio/paths.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::staging
{
namespace
{

constexpr char prefix[] = ".tw-";
constexpr char suffix[] = ".part";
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
std::array<struct sigaction, endingSignals.size()> previous {};

std::atomic<int> criticalDepth { 0 };
std::atomic<int> pendingSignal { 0 };

void removeAndEnd(int signal)
{
    for (Slot& slot : slots) {
        if (slot.used.load())
            ::unlink(slot.path);
    }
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

// Removes `name` in the open folder when it is an abandoned staging file.
void removeIfAbandoned(int folder, const char* name, int minimumAgeSeconds)
{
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

} // namespace

std::string freshNameBeside(const std::string& finalPath)
{
    static std::mt19937_64 engine { std::random_device {}() };
    std::string name = prefix;
    for (size_t i = 0; i < randomLength; ++i)
        name += alphabet[engine() % (sizeof alphabet - 1)];
    return inFolder(folderOf(finalPath), name + suffix);
}

bool isStagingName(const std::string& path)
{
    const std::string name = lastComponentOf(path);
    const size_t head = sizeof prefix - 1;
    const size_t tail = sizeof suffix - 1;
    if (name.size() != head + randomLength + tail || name.compare(0, head, prefix) != 0
        || name.compare(head + randomLength, tail, suffix) != 0)
        return false;
    for (size_t i = head; i < head + randomLength; ++i) {
        if (std::strchr(alphabet, name[i]) == nullptr)
            return false;
    }
    return true;
}

void remember(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return;
    installOnce();
    for (Slot& slot : slots) {
        if (slot.used.load())
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);
        return;
    }
}

void forget(const std::string& path)
{
    for (Slot& slot : slots) {
        if (slot.used.load() && path == slot.path) {
            slot.used.store(false);
            return;
        }
    }
}

Critical::Critical()
{
    installOnce();
    criticalDepth.fetch_add(1);
}

Critical::~Critical()
{
    if (criticalDepth.fetch_sub(1) == 1) {
        const int signal = pendingSignal.load();
        if (signal != 0)
            removeAndEnd(signal);
    }
}

void sweepFolder(const std::string& folder, int minimumAgeSeconds)
{
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    DIR* listing = ::fdopendir(::dup(dir));
    if (listing != nullptr) {
        while (const dirent* entry = ::readdir(listing)) {
            if (isStagingName(entry->d_name))
                removeIfAbandoned(dir, entry->d_name, minimumAgeSeconds);
        }
        ::closedir(listing);
    }
    ::close(dir);
}

} // namespace tw::staging
