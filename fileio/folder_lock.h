#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace tw
{

// Keeps other Tintwright commands from placing their outputs in the same
// folders while a command places its own, so that a folder ends up holding
// one command's set of outputs whole, never a mix of two.
//
// What it guarantees, while it lives:
// - no other command of the program places outputs in these folders: each
//   folder is locked (flock on the folder itself, so no file is made for
//   it), exclusively;
// - a folder reached by two spellings ("." and its full path) is locked
//   once, and folders are locked in one order (by device and inode), so two
//   commands that place into the same folders never wait on each other in
//   a circle.
// What it cannot do: keep out a program that does not ask for the lock, or
//   a command that reaches the folder through a view the lock does not
//   reach (a FUSE mirror of it). A folder that cannot be opened for reading,
//   or whose file system has no such lock (some network file systems), is
//   placed into unlocked.
class FolderLocks
{
public:
    FolderLocks() = default;
    FolderLocks(FolderLocks&& other) noexcept;
    FolderLocks& operator=(FolderLocks&& other) noexcept;
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;
    ~FolderLocks() { release(); }

    // Locks every folder, waiting up to `patience` while another command
    // holds one (less when an interrupting signal waits meanwhile). Throws
    // Error::cannotCreate(folder, EWOULDBLOCK) because of
    // RefusalReason::FolderBusy when that is not enough, holding none.
    static FolderLocks take(const std::vector<std::string>& folders, std::chrono::milliseconds patience);

    void release() noexcept;

private:
    std::vector<int> fds_;
};

} // namespace tw
