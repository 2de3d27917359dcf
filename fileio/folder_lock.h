#pragma once

#include "fileio/command_lock.h"

#include <chrono>
#include <string>
#include <vector>

namespace tw
{

// Keeps the user's other Tintwright commands from placing their outputs in
// the same folders while a command places its own, so that a folder ends up
// holding one command's set of outputs whole, never a mix of two.
//
// What it guarantees, while it lives:
// - no other command of the user places outputs in these folders: each
//   folder's command lock (command_lock.h) is held exclusively; it is found
//   by the folder's identity alone, so a folder the user may write but not
//   list is locked too, and no other user can take it;
// - a folder reached by two spellings ("." and its full path) is locked
//   once, and folders are locked in one order (by device and inode), so two
//   commands that place into the same folders never wait on each other in
//   a circle.
// What it cannot do: see command_lock.h (no private lock folder, a FUSE
// mirror of the folder); a program that is not Tintwright does not ask.
class FolderLocks
{
public:
    FolderLocks() = default;
    FolderLocks(FolderLocks&& other) noexcept = default;
    FolderLocks& operator=(FolderLocks&& other) noexcept;
    FolderLocks(const FolderLocks&) = delete;
    FolderLocks& operator=(const FolderLocks&) = delete;
    ~FolderLocks() { release(); }

    // Locks every folder, waiting up to `patience` while another command
    // holds one (less when an interrupting signal waits meanwhile). Throws
    // Error::folderBusy(folder), naming the command that holds it, when that
    // is not enough, holding none.
    static FolderLocks take(const std::vector<std::string>& folders, std::chrono::milliseconds patience);

    void release() noexcept;

private:
    std::vector<CommandLock> locks_;
};

} // namespace tw
