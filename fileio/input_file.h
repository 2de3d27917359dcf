#pragma once

#include "fileio/command_lock.h"
#include "fileio/identity.h"

#include <cstdint>
#include <span>
#include <string>

namespace tw
{

// A file opened for reading while the user's other Tintwright commands are
// kept from replacing it: it holds its command lock (command_lock.h), shared,
// so a command that would replace it is refused. Programs that write without
// asking are not stopped; whoever trusts the bytes re-checks the identity
// (see write_exclusion.h).
class InputFile
{
public:
    enum class Hold {
        Reading, // a shared hold: other commands may read it too
        Replacing, // an exclusive hold from the open on: the command will replace it
    };
    // Throws Error::cannotOpen(path) when it cannot be opened for reading
    // or is not a regular file, Error::beingReplaced(path) when another
    // Tintwright command holds it to replace it; with Hold::Replacing,
    // Error::heldByTintwright(path) when another has it loaded.
    static InputFile open(const std::string& path, Hold hold = Hold::Reading);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Reads exactly buffer.size() bytes at `offset` or throws Error::readFailed.
    void readAt(int64_t offset, std::span<uint8_t> buffer) const;
    int64_t size() const;
    FileIdentity identity() const;
    int descriptor() const { return fd_; }
    const std::string& path() const { return path_; }
    // The hold on the file against the user's other commands.
    CommandLock& lock() const { return lock_; }

private:
    InputFile(int fd, std::string path, CommandLock lock)
        : fd_(fd)
        , path_(std::move(path))
        , lock_(std::move(lock))
    {
    }
    int fd_ = -1;
    std::string path_;
    // Changed in mode by a replacement of the file, which the file's reader
    // holds as const.
    mutable CommandLock lock_;
};

} // namespace tw
