#pragma once

#include "fileio/identity.h"

#include <cstdint>
#include <span>
#include <string>

namespace tw
{

// A file opened for reading while cooperating writers are kept out: it holds
// a shared advisory lock (flock), so a program that asks for an exclusive
// lock waits or fails. Programs that write without asking are not stopped;
// whoever trusts the bytes re-checks the identity (see write_exclusion.h).
class InputFile
{
public:
    // Throws Error::cannotOpen(path) when it cannot be opened
    // for reading, is not a regular file, or a writer holds it.
    static InputFile open(const std::string& path);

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

private:
    InputFile(int fd, std::string path)
        : fd_(fd)
        , path_(std::move(path))
    {
    }
    int fd_ = -1;
    std::string path_;
};

} // namespace tw
