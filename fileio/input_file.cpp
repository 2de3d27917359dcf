#include "fileio/input_file.h"

#include "fileio/error.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tw
{

InputFile InputFile::open(const std::string& path)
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
    int reason = 0;
    if (::fstat(fd, &st) != 0)
        reason = errno;
    else if (!S_ISREG(st.st_mode))
        reason = S_ISDIR(st.st_mode) ? EISDIR : 0;
    else if (::flock(fd, LOCK_SH | LOCK_NB) != 0)
        reason = errno;
    else
        return InputFile(fd, path);
    ::close(fd);
    throw Error::cannotOpen(path, reason);
}

InputFile::InputFile(InputFile&& other) noexcept
    : fd_(other.fd_)
    , path_(std::move(other.path_))
{
    other.fd_ = -1;
}

InputFile& InputFile::operator=(InputFile&& other) noexcept
{
    if (this != &other) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

InputFile::~InputFile()
{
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
