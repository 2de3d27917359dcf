/*
 * Reads input files under a shared lock and writes new ones under a temporary name in the target's
 * folder. A StagedFile is created or linked, filled through write() or copyFrom(), then flushed,
 * closed and renamed by commit() or moveTo(); if it is dropped before that, its destructor deletes
 * the temporary name. Both classes own their descriptor, with -1 meaning none. The helpers at the
 * end work on path names or ask the system about them.
 */
#include "fileio/file.h"

#include "fileio/copy_bytes.h"
#include "fileio/error.h"
#include "fileio/faults.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tw
{
namespace
{

void closeQuietly(int fd) noexcept
{
    if (fd >= 0)
        ::close(fd);
}

int64_t nanoseconds(const timespec& t)
{
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

std::string randomSuffix()
{
    static std::mt19937_64 engine { std::random_device {}() };
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string suffix(8, ' ');
    // `sizeof` counts the closing NUL, so 1 is taken off to leave the 36 letters and digits. Two
    // processes may still draw the same suffix; the EEXIST retry in stageBeside() deals with that.
    for (char& c : suffix)
        c = alphabet[engine() % (sizeof alphabet - 1)];
    return suffix;
}

std::string lastComponent(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncFolder(const std::string& path)
{
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: the rename has already succeeded by now, so a folder that cannot be opened or
    // synced is not reported.
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

} // namespace

// ---------------------------------------------------------------- InputFile

InputFile InputFile::open(const std::string& path)
{
    // O_NONBLOCK: a FIFO chosen by mistake must not hang the open; it is no
    // regular file and is refused just below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {
    };
    // The order matters: fstat() needs a descriptor and the type test needs its result. The lock
    // is tried without waiting, so a file held exclusively is refused at once; once taken, it
    // lasts until the descriptor is closed.
    if (fd < 0 || ::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::flock(fd, LOCK_SH | LOCK_NB) != 0) {
        closeQuietly(fd);
        throw Error(text::unableToOpen(path));
    }
    return InputFile(fd, path);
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
        closeQuietly(fd_);
        fd_ = other.fd_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

InputFile::~InputFile()
{
    closeQuietly(fd_);
}

void InputFile::readAt(int64_t offset, std::span<uint8_t> buffer) const
{
    size_t done = 0;
    while (done < buffer.size()) {
        // pread() may return less than asked: if 60 of 100 bytes arrive, the next round asks for
        // 40 at offset + 60. A return of 0 is the end of the file and counts as a failure.
        const ssize_t got = ::pread(fd_, buffer.data() + done, buffer.size() - done, offset + int64_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw Error(text::streamReadError);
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
        throw Error(text::streamReadError);
    return { st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim) };
}

// --------------------------------------------------------------- StagedFile

namespace
{

// Runs `make` on fresh names beside `finalPath` until one is free; `make`
// fails with EEXIST on a name that is taken, a planted link included.
template <typename Make> std::string stageBeside(const std::string& finalPath, Make make)
{
    const std::string name = lastComponent(finalPath);
    if (name.empty() || name == "." || name == ".." || faults::shouldFail(faults::Op::Create))
        throw Error(text::unableToCreate(finalPath));
    // Same folder as the target, since rename() cannot cross file systems: "out/a.exe" gives
    // "out/.a.exe." and then, say, "out/.a.exe.k3x9q0ab.part".
    const std::string prefix = finalPath.substr(0, finalPath.size() - name.size()) + "." + name + ".";
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string staged = prefix + randomSuffix() + ".part";
        if (make(staged))
            return staged;
        // Only a taken name is worth another try; after 16 of them, or any other error, the empty
        // result tells the caller that nothing was made.
        if (errno != EEXIST)
            break;
    }
    return {};
}

} // namespace

StagedFile StagedFile::create(const std::string& finalPath)
{
    int fd = -1;
    std::string staged = stageBeside(finalPath, [&fd](const std::string& path) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        return fd >= 0;
    });
    if (staged.empty())
        throw Error(text::unableToCreate(finalPath));
    return StagedFile(fd, std::move(staged), finalPath);
}

std::optional<StagedFile> StagedFile::createLink(
    const std::string& source, const FileIdentity& identity, const std::string& finalPath)
{
    // Only a file with no other name: the backup must end up the sole name
    // of the old bytes, which nobody else can write through.
    struct stat before {
    };
    if (::stat(source.c_str(), &before) != 0 || before.st_nlink != 1)
        return std::nullopt;
    std::string staged = stageBeside(
        finalPath, [&source](const std::string& path) { return ::link(source.c_str(), path.c_str()) == 0; });
    if (staged.empty())
        return std::nullopt;
    struct stat st {
    };
    // The source name may have come to stand for another file, so the link just made is compared
    // by device and inode with the file the caller expects.
    if (::lstat(staged.c_str(), &st) != 0 || st.st_dev != identity.device || st.st_ino != identity.inode) {
        ::unlink(staged.c_str()); // the name now stands for another file: no link
        return std::nullopt;
    }
    // No descriptor: the bytes are already there, and finish() returns at once on -1.
    return StagedFile(-1, std::move(staged), finalPath);
}

StagedFile::StagedFile(int fd, std::string stagedPath, std::string finalPath)
    : fd_(fd)
    , stagedPath_(std::move(stagedPath))
    , finalPath_(std::move(finalPath))
{
}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : fd_(other.fd_)
    , stagedPath_(std::move(other.stagedPath_))
    , finalPath_(std::move(other.finalPath_))
    , written_(other.written_)
    , placed_(other.placed_)
{
    other.fd_ = -1;
    // Marks the moved-from object as done, so its destructor does not unlink the name now owned
    // here.
    other.placed_ = true;
}

StagedFile::~StagedFile()
{
    discard();
}

void StagedFile::discard() noexcept
{
    closeQuietly(fd_);
    fd_ = -1;
    if (!placed_)
        ::unlink(stagedPath_.c_str());
    placed_ = true;
}

void StagedFile::write(std::span<const uint8_t> bytes)
{
    writeAll(fd_, bytes.data(), bytes.size());
    written_ += int64_t(bytes.size());
}

void StagedFile::copyFrom(const InputFile& source, int64_t offset, int64_t length)
{
    copyBytes(source.descriptor(), offset, fd_, length);
    written_ += length;
}

void StagedFile::takeAttributesOf(const InputFile& model)
{
    struct stat st {
    };
    if (::fstat(model.descriptor(), &st) != 0)
        throw Error(text::streamReadError);
    // Owner first: changing it may clear set-id bits, which the mode restores.
    if (::fchown(fd_, st.st_uid, st.st_gid) != 0)
        (void)::fchown(fd_, uid_t(-1), st.st_gid);
    // The mask keeps the permission, set-id and sticky bits and drops the file type; unlike the
    // mode given to open(), this one is not cut down by the umask.
    if (::fchmod(fd_, st.st_mode & 07777) != 0)
        throw Error(text::streamWriteError);
}

void StagedFile::finish()
{
    if (fd_ < 0)
        return;
    const bool synced = !faults::shouldFail(faults::Op::Flush) && ::fsync(fd_) == 0;
    // Closed even when the flush failed, and fd_ is cleared before the throw, so that discard()
    // does not close the same number again.
    const bool closed = ::close(fd_) == 0;
    fd_ = -1;
    if (!synced || !closed)
        throw Error(text::streamWriteError);
}

bool StagedFile::moveTo(const std::string& target)
{
    // Flushed before the rename, so that the target name does not come to stand for bytes still
    // unwritten. False means that the rename failed, while a failed flush throws; either way
    // placed_ stays false and the staged name is removed on destruction.
    finish();
    if (faults::shouldFail(faults::Op::Rename) || ::rename(stagedPath_.c_str(), target.c_str()) != 0)
        return false;
    // Renaming a name onto another name of the same file does nothing and
    // succeeds; the staged name is then still there and goes.
    struct stat st {
    };
    if (::lstat(stagedPath_.c_str(), &st) == 0)
        ::unlink(stagedPath_.c_str());
    placed_ = true;
    syncFolder(target);
    return true;
}

void StagedFile::commit()
{
    if (!moveTo(finalPath_))
        throw Error(text::unableToCreate(finalPath_));
}

// ------------------------------------------------------------------ helpers

bool deleteFile(const std::string& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool isRegularFile(const std::string& path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isWritable(const std::string& path)
{
    struct stat st {
    };
    // Root passes access(W_OK) for any file, so the mode bits decide first.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string currentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return ".";
    return buffer.data();
}

void setCurrentDirectory(const std::string& path)
{
    (void)::chdir(path.c_str());
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string resolvedPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    // A path that cannot be resolved, such as one that does not exist yet, comes back unchanged.
    if (real == nullptr)
        return path;
    std::string result = real;
    std::free(real);
    return result;
}

std::string withExtension(const std::string& path, const std::string& extension)
{
    const auto dot = path.find_last_of('.');
    const auto separator = path.find_last_of("/\\:");
    // A dot before the last separator belongs to a folder: with ".Bak", "a.b/c" becomes
    // "a.b/c.Bak", and "d/x.exe" becomes "d/x.Bak". `extension` brings its own dot.
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path + extension;
    return path.substr(0, dot) + extension;
}

} // namespace tw
