#include "fileio/input_file.h"

#include "fileio/error.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace tw
{

namespace
{

} // namespace

InputFile InputFile::open(const std::string& path, Hold hold)
{
    // O_NONBLOCK: a FIFO chosen by mistake must not hang the open; it is no
    // regular file and is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        throw Error::cannotOpen(path, errno);
    // The reason is taken before the close. A folder tells EISDIR; a device
    // or a pipe has no number of its own and tells 0.
    struct stat st {
    };
    const bool statted = ::fstat(fd, &st) == 0;
    if (!statted || !S_ISREG(st.st_mode)) {
        const int reason = !statted ? errno : S_ISDIR(st.st_mode) ? EISDIR : 0;
        ::close(fd);
        throw Error::cannotOpen(path, reason);
    }
    CommandLock lock = CommandLock::ofFile(path, fd);
    const auto mode = hold == Hold::Replacing ? CommandLock::Mode::Exclusive : CommandLock::Mode::Shared;
    const CommandLock::KeptOutBy keptOut = lock.take(mode);
    if (keptOut == CommandLock::KeptOutBy::Nobody)
        return { fd, path, std::move(lock) };
    // Readers leave no name; a replacing command does.
    const CommandLock::Holder who
        = keptOut == CommandLock::KeptOutBy::Replacer ? lock.holder() : CommandLock::Holder {};
    ::close(fd);
    if (keptOut == CommandLock::KeptOutBy::Readers)
        throw Error::heldByTintwright(path);
    throw Error::beingReplaced(path, who.name, who.pid);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_)
    , path_(std::move(other.path_))
    , lock_(std::move(other.lock_))
{
    other.fd_ = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        lock_.release();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        lock_ = std::move(other.lock_);
        other.fd_ = -1;
    }
    return *this;
}

InputFile::~InputFile()
{
    // The lock may be the file's own: it goes before its descriptor.
    lock_.release();
    if (fd_ >= 0)
        ::close(fd_);
}

void InputFile::readAt(int64_t offset, std::span<uint8_t> buffer) const
{
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t got = ::pread(fd_, buffer.data() + done, buffer.size() - done, offset + int64_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw Error::readFailed(path_, got < 0 ? errno : 0);
        done += size_t(got);
    }
}

int64_t InputFile::size() const
{
    return identity().size;
}

FileIdentity InputFile::identity() const
{
    struct stat st {
    };
    if (::fstat(fd_, &st) != 0)
        throw Error::readFailed(path_, errno);
    return identityOf(st);
}

} // namespace tw
