#pragma once

#include <string>
#include <sys/types.h>

namespace tw
{

// Keeps the user's Tintwright commands out of each other's way: a file one
// of them replaces while another has it loaded, a folder two of them place
// their files into at once.
//
// What it guarantees:
// - a lock is a file in the user's private lock folder (private_folder.h),
//   which no other user can open: nothing another user does (whatever they
//   may read) delays or refuses the user's command;
// - a file's lock stands for its place, not its inode: its real folder's
//   device and inode and its name, so every spelling of the path meets the
//   same lock, and the lock holds across a replacement of the file; a
//   folder's lock stands for the folder's device and inode, found without
//   opening it, so a folder the user may write but not list is locked too;
// - within one process every hold of one place shares one lock, so a
//   command never waits for itself; across processes a shared hold keeps
//   out exclusive ones, an exclusive hold keeps out every other;
// - the process holding a lock exclusively leaves its name in it
//   (setCommandName), so a command refused for it can say who holds it;
// - lock files are never removed, so two commands never lock two files
//   under one name;
// - a lock the file system will not take (ENOLCK, or no locks at all) lets
//   the command go ahead unlocked rather than refuse it.
// What it cannot do: where no private lock folder can be had, it locks the
// file or folder itself (as flock on it), which any user who may read it can
// also take. Two views of one folder with different device numbers (a FUSE
// mirror of it) meet different locks. A program that is not Tintwright does
// not ask for these locks.
class CommandLock
{
public:
    enum class Mode { Shared, Exclusive };

    // The lock of the file `path`; where no private lock folder exists, the
    // lock on `fd` itself, a descriptor of the file.
    static CommandLock ofFile(const std::string& path, int fd);
    // The lock of the folder `path` ("" for the current one); where no
    // private lock folder exists, the lock on the folder itself, when it
    // can be opened.
    static CommandLock ofFolder(const std::string& path);

    CommandLock(CommandLock&& other) noexcept;
    CommandLock& operator=(CommandLock&& other) noexcept;
    CommandLock(const CommandLock&) = delete;
    CommandLock& operator=(const CommandLock&) = delete;
    ~CommandLock() { release(); }

    // Takes the lock in `mode` without waiting, or changes the mode held;
    // false when another command's hold keeps it out (then nothing is held
    // if nothing was, and a shared hold stays shared where the system
    // allows).
    bool tryTake(Mode mode);
    void release() noexcept;
    bool holdsExclusively() const { return held_ == Held::Exclusive; }

    // Who kept a hold from being taken.
    enum class KeptOutBy {
        Nobody, // taken
        Readers, // other commands hold it shared: they have the file loaded
        Replacer, // another command holds it exclusively
    };
    // tryTake(), asked again while what kept it out is gone by the time it
    // is looked at (a hold that had just ended); says who kept it out.
    KeptOutBy take(Mode mode);
    // Who holds it exclusively, as the holder left it: its command's name
    // ("tintwright-cli patch") and process id; empty where it left none or
    // the lock has no file of its own.
    struct Holder {
        std::string name;
        long pid = 0;
    };
    Holder holder() const;

    // Where the lock is the file's or folder's own and no private one: what
    // another user may interfere with (for tests and the README's claim).
    bool isPrivate() const { return !key_.empty(); }

    // The folders' identity used for a folder's lock, for sorting.
    dev_t device() const { return device_; }
    ino_t inode() const { return inode_; }

private:
    CommandLock() = default;
    // Whether another process holds it exclusively: false when only
    // shared holds keep an exclusive one out.
    bool heldExclusivelyElsewhere() const;
    enum class Held { None, Shared, Exclusive };

    std::string key_; // the lock file's name in the private folder; empty: `fd_` is the file's own
    int fd_ = -1; // the file's or folder's own descriptor (no private folder)
    bool ownsFd_ = false;
    dev_t device_ = 0;
    ino_t inode_ = 0;
    Held held_ = Held::None;
};

// The name this process leaves in the locks it holds exclusively: the
// front and the command ("tintwright-cli patch", "Tintwright window").
void setCommandName(const std::string& name);

} // namespace tw
