/*
 * Locks a set of folders for one command, all or none. take() drops repeated folders, sorts the
 * rest by device and inode, then waits for each in turn under one shared deadline.
 */
#include "fileio/folder_lock.h"

#include "fileio/error.h"
#include "fileio/sorting.h"
#include "fileio/staging_names.h"

#include <algorithm>
#include <cerrno>
#include <thread>
#include <tuple>

namespace tw
{
namespace
{

// Waits for `lock` until `deadline`; false when another command still
// holds it then.
bool lockBy(CommandLock& lock, std::chrono::steady_clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        // Tried before the clock is read, so even a patience of zero gets one attempt. The pauses
        // run 1, 2, 4, 8, 16, then 20 ms, and one that would pass the deadline is not begun.
        if (lock.tryTake(CommandLock::Mode::Exclusive))
            return true;
        // Placing takes milliseconds: look again soon, then less often.
        if (std::chrono::steady_clock::now() + pause > deadline || staging::interruptPending())
            return false;
        std::this_thread::sleep_for(pause);
        pause = std::min(pause * 2, std::chrono::milliseconds(20));
    }
}

} // namespace

FolderLocks& FolderLocks::operator=(FolderLocks&& other) noexcept
{
    if (this != &other) {
        release();
        locks_ = std::move(other.locks_);
        other.locks_.clear();
    }
    return *this;
}

FolderLocks FolderLocks::take(const std::vector<std::string>& folders, std::chrono::milliseconds patience)
{
    struct Folder {
        std::string name;
        CommandLock lock;
    };
    std::vector<Folder> found;
    std::vector<std::string> spelt; // each spelling is looked up once
    for (const std::string& name : folders) {
        if (std::find(spelt.begin(), spelt.end(), name) != spelt.end())
            continue;
        spelt.push_back(name);
        CommandLock lock = CommandLock::ofFolder(name);
        // Two spellings such as "." and its full path pass the name check above but share device
        // and inode, so the second is dropped here.
        const bool seen = std::any_of(found.begin(), found.end(),
            [&](const Folder& f) { return f.lock.device() == lock.device() && f.lock.inode() == lock.inode(); });
        if (!seen)
            found.push_back({ name.empty() ? "." : name, std::move(lock) });
    }
    sortStably(found, [](const Folder& a, const Folder& b) {
        return std::tuple(a.lock.device(), a.lock.inode()) < std::tuple(b.lock.device(), b.lock.inode());
    });

    FolderLocks locks;
    // Set once for the whole set: with 5000 ms, a first folder that takes 3000 leaves 2000 for all
    // the others.
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (Folder& f : found) {
        if (!lockBy(f.lock, deadline)) {
            // Read from the lock that could not be taken, to name the command in the way.
            const CommandLock::Holder who = f.lock.holder();
            throw Error::folderBusy(f.name, who.name, who.pid); // `locks` lets go
        }
        locks.locks_.push_back(std::move(f.lock));
    }
    return locks;
}

void FolderLocks::release() noexcept
{
    for (CommandLock& lock : locks_)
        lock.release();
    // Emptied so that a second call, such as the destructor's after an explicit release, finds
    // nothing to do.
    locks_.clear();
}

} // namespace tw
