#include "fileio/folder_lock.h"

#include "fileio/error.h"
#include "fileio/staging_names.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>
#include <unistd.h>

namespace tw
{
namespace
{

struct Folder {
    std::string name;
    int fd = -1;
    dev_t device = 0;
    ino_t inode = 0;
};

// Waits for the lock on `fd` until `deadline`; false when another command
// still holds it then. Any other failure means the file system offers no
// lock here: the folder goes unlocked rather than unwritable.
bool lockBy(int fd, std::chrono::steady_clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true;
        // Placing takes milliseconds: look again soon, then less often.
        if (std::chrono::steady_clock::now() + pause > deadline || staging::interruptPending())
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

} // namespace

FolderLocks::FolderLocks(FolderLocks&& other) noexcept
    : fds_(std::move(other.fds_))
{
    other.fds_.clear();
}

FolderLocks& FolderLocks::operator=(FolderLocks&& other) noexcept
{
    if (this != &other) {
        release();
        fds_ = std::move(other.fds_);
        other.fds_.clear();
    }
    return *this;
}

FolderLocks FolderLocks::take(const std::vector<std::string>& folders, std::chrono::milliseconds patience)
{
    std::vector<Folder> open;
    for (const std::string& name : folders) {
        const int fd = ::open(name.empty() ? "." : name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        struct stat st {
        };
        if (fd < 0)
            continue;
        if (::fstat(fd, &st) != 0 || std::any_of(open.begin(), open.end(), [&](const Folder& f) {
                return f.device == st.st_dev && f.inode == st.st_ino;
            })) {
            ::close(fd);
            continue;
        }
        open.push_back({ name.empty() ? "." : name, fd, st.st_dev, st.st_ino });
    }
    std::sort(open.begin(), open.end(),
        [](const Folder& a, const Folder& b) { return std::tie(a.device, a.inode) < std::tie(b.device, b.inode); });

    FolderLocks locks;
    for (const Folder& f : open)
        locks.fds_.push_back(f.fd);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (const Folder& f : open) {
        if (!lockBy(f.fd, deadline))
            throw Error::cannotCreate(f.name, EWOULDBLOCK).because(RefusalReason::FolderBusy); // `locks` lets go
    }
    return locks;
}

void FolderLocks::release() noexcept
{
    // Let go before the close: a child forked meanwhile shares the lock.
    for (const int fd : fds_) {
        (void)::flock(fd, LOCK_UN);
        ::close(fd);
    }
    fds_.clear();
}

} // namespace tw
