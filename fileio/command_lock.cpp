#include "fileio/command_lock.h"

#include "fileio/faults.h"
#include "fileio/paths.h"
#include "fileio/private_folder.h"
#include "fileio/this_process.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tw
{
namespace
{

// Every lock file this process has open, with how many holds of each mode
// share it: one descriptor per place, so that two holds of one process
// never keep each other out.
struct Shared {
    int fd = -1; // -1: the lock file could not be opened; the holds go unlocked
    int shared = 0;
    int exclusive = 0;
    int strongest() const { return exclusive > 0 ? LOCK_EX : shared > 0 ? LOCK_SH : LOCK_UN; }
};

std::mutex& tableMutex()
{
    static std::mutex m;
    return m;
}

// This process's table. A child of a fork starts with none: the
// descriptors it inherits share the parent's locks, so it neither uses nor
// lets go of them.
std::map<std::string, Shared>& table()
{
    static std::map<std::string, Shared> t;
    static pid_t owner = thisProcessId();
    if (owner != thisProcessId()) {
        t.clear();
        owner = thisProcessId();
    }
    return t;
}

std::string& commandName()
{
    static std::string name = "Tintwright";
    return name;
}

// Takes `operation` on `fd` without waiting. false only when another
// holder keeps it out; a file system that takes no lock (ENOLCK on a
// network file system, EINVAL or ENOTSUP elsewhere) lets the command go
// ahead unlocked.
bool lockWithoutWaiting(int fd, int operation)
{
    if (fd < 0)
        return true;
    for (;;) {
        if (faults::shouldFail(faults::Op::Lock))
            errno = ENOLCK;
        else if (::flock(fd, operation | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        return errno != EWOULDBLOCK;
    }
}

void leaveName(int fd)
{
    if (fd < 0)
        return;
    const std::string record = commandName() + "\n" + std::to_string(thisProcessId()) + "\n";
    if (::ftruncate(fd, 0) != 0)
        return;
    // At best: the lines only name the holder to whoever is kept out.
    [[maybe_unused]] const ssize_t written = ::pwrite(fd, record.data(), record.size(), 0);
}

// A short fixed digest of a name, for a lock file's name: any name fits,
// however long.
uint64_t digestOf(const std::string& name)
{
    uint64_t h = 1469598103934665603ULL;
    for (const char c : name) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ULL;
    }
    return h;
}

std::string keyOf(const char* kind, const struct stat& folder, const std::string* name)
{
    std::array<char, 96> key {};
    if (name != nullptr)
        std::snprintf(key.data(), key.size(), "%s-%" PRIx64 "-%" PRIx64 "-%016" PRIx64 ".lock", kind,
            uint64_t(folder.st_dev), uint64_t(folder.st_ino), digestOf(*name));
    else
        std::snprintf(key.data(), key.size(), "%s-%" PRIx64 "-%" PRIx64 ".lock", kind, uint64_t(folder.st_dev),
            uint64_t(folder.st_ino));
    return key.data();
}

int openLockFile(const std::string& key, int flags)
{
    const int fd = ::openat(private_folder::lockFolder(), key.c_str(), flags | O_NOFOLLOW | O_CLOEXEC, 0600);
    struct stat st {
    };
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

void setCommandName(const std::string& name)
{
    const std::lock_guard guard(tableMutex());
    commandName() = name;
}

CommandLock CommandLock::ofFile(const std::string& path, int fd)
{
    CommandLock lock;
    const std::string real = resolvedPath(path).value_or(path);
    struct stat folder {
    };
    const std::string name = lastComponentOf(real);
    if (private_folder::lockFolder() >= 0 && ::stat(folderOf(real).c_str(), &folder) == 0) {
        lock.key_ = keyOf("file", folder, &name);
        lock.device_ = folder.st_dev;
        lock.inode_ = folder.st_ino;
    } else {
        lock.fd_ = fd;
    }
    return lock;
}

CommandLock CommandLock::ofFolder(const std::string& path)
{
    CommandLock lock;
    const std::string folder = path.empty() ? "." : path;
    struct stat st {
    };
    if (::stat(folder.c_str(), &st) != 0)
        return lock; // no folder there: nothing to lock, and placing will say why
    lock.device_ = st.st_dev;
    lock.inode_ = st.st_ino;
    if (private_folder::lockFolder() >= 0) {
        lock.key_ = keyOf("folder", st, nullptr);
    } else {
        lock.fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        lock.ownsFd_ = lock.fd_ >= 0;
    }
    return lock;
}

CommandLock::CommandLock(CommandLock&& other) noexcept
    : key_(std::move(other.key_))
    , fd_(other.fd_)
    , ownsFd_(other.ownsFd_)
    , device_(other.device_)
    , inode_(other.inode_)
    , held_(other.held_)
{
    other.key_.clear();
    other.fd_ = -1;
    other.ownsFd_ = false;
    other.held_ = Held::None;
}

CommandLock& CommandLock::operator=(CommandLock&& other) noexcept
{
    if (this != &other) {
        release();
        key_ = std::move(other.key_);
        fd_ = other.fd_;
        ownsFd_ = other.ownsFd_;
        device_ = other.device_;
        inode_ = other.inode_;
        held_ = other.held_;
        other.key_.clear();
        other.fd_ = -1;
        other.ownsFd_ = false;
        other.held_ = Held::None;
    }
    return *this;
}

bool CommandLock::tryTake(Mode mode)
{
    const Held wanted = mode == Mode::Exclusive ? Held::Exclusive : Held::Shared;
    if (wanted == held_)
        return true;
    if (key_.empty()) {
        // The file's own lock, one per descriptor. Changing its mode may drop
        // it on the way: a refused exclusive hold takes the shared one again.
        if (!lockWithoutWaiting(fd_, wanted == Held::Exclusive ? LOCK_EX : LOCK_SH)) {
            if (held_ == Held::Shared)
                (void)lockWithoutWaiting(fd_, LOCK_SH);
            return false;
        }
        held_ = wanted;
        return true;
    }

    const std::lock_guard guard(tableMutex());
    Shared& shared = table()[key_];
    if (shared.fd < 0 && held_ == Held::None && shared.shared == 0 && shared.exclusive == 0)
        shared.fd = openLockFile(key_, O_RDWR | O_CREAT);
    const int before = shared.strongest();
    Shared after = shared;
    if (held_ == Held::Shared)
        --after.shared;
    else if (held_ == Held::Exclusive)
        --after.exclusive;
    if (wanted == Held::Shared)
        ++after.shared;
    else
        ++after.exclusive;
    const int now = after.strongest();
    if (now != before) {
        if (!lockWithoutWaiting(shared.fd, now)) {
            if (before == LOCK_SH)
                (void)lockWithoutWaiting(shared.fd, LOCK_SH);
            if (shared.shared == 0 && shared.exclusive == 0) {
                if (shared.fd >= 0)
                    ::close(shared.fd);
                table().erase(key_);
            }
            return false;
        }
        // The name stays after the hold ends: a command refused in the
        // moment before reads who it was.
        if (now == LOCK_EX)
            leaveName(shared.fd);
    }
    shared.shared = after.shared;
    shared.exclusive = after.exclusive;
    held_ = wanted;
    return true;
}

void CommandLock::release() noexcept
{
    if (held_ != Held::None) {
        if (key_.empty()) {
            if (fd_ >= 0)
                (void)::flock(fd_, LOCK_UN);
        } else {
            const std::lock_guard guard(tableMutex());
            const auto it = table().find(key_);
            if (it != table().end()) {
                Shared& shared = it->second;
                const int before = shared.strongest();
                if (held_ == Held::Shared)
                    --shared.shared;
                else
                    --shared.exclusive;
                const int now = shared.strongest();
                if (now == LOCK_UN) {
                    // Let go before the close: a child forked meanwhile
                    // shares the descriptor, and with it the lock.
                    if (shared.fd >= 0) {
                        (void)::flock(shared.fd, LOCK_UN);
                        ::close(shared.fd);
                    }
                    table().erase(it);
                } else if (now != before) {
                    (void)lockWithoutWaiting(shared.fd, now);
                }
            }
        }
        held_ = Held::None;
    }
    if (ownsFd_) {
        ::close(fd_);
        ownsFd_ = false;
        fd_ = -1;
    }
}

bool CommandLock::heldExclusivelyElsewhere() const
{
    if (key_.empty())
        return false;
    // A descriptor of its own: this process's holds do not count.
    const int fd = openLockFile(key_, O_RDONLY);
    if (fd < 0)
        return false;
    const bool exclusive = !lockWithoutWaiting(fd, LOCK_SH);
    ::close(fd);
    return exclusive;
}

CommandLock::KeptOutBy CommandLock::take(Mode mode)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (tryTake(mode))
            return KeptOutBy::Nobody;
        if (heldExclusivelyElsewhere())
            return KeptOutBy::Replacer;
    }
    // Only an exclusive hold keeps a shared one out, even one seen to come
    // and go each time.
    return mode == Mode::Shared ? KeptOutBy::Replacer : KeptOutBy::Readers;
}

CommandLock::Holder CommandLock::holder() const
{
    Holder who;
    if (key_.empty())
        return who;
    const int fd = openLockFile(key_, O_RDONLY);
    if (fd < 0)
        return who;
    // The holder leaves its name just after it takes the lock, over the
    // name of the one before: a command refused in that instant finds no
    // name, or one of a process that has ended, and looks again for a
    // moment. Past that moment the last name found is the best there is.
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (attempt > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::array<char, 512> buffer {};
        const ssize_t got = ::pread(fd, buffer.data(), buffer.size() - 1, 0);
        const std::string record(buffer.data(), size_t(std::max<ssize_t>(got, 0)));
        const size_t end = record.find('\n');
        if (end == std::string::npos || end == 0)
            continue;
        who.name = record.substr(0, end);
        who.pid = std::strtol(record.c_str() + end + 1, nullptr, 10);
        if (who.pid <= 0 || ::kill(pid_t(who.pid), 0) == 0 || errno != ESRCH)
            break;
    }
    ::close(fd);
    return who;
}

} // namespace tw
