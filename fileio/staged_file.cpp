#include "fileio/staged_file.h"

#include "fileio/attributes.h"
#include "fileio/copy_bytes.h"
#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/output_name.h"
#include "fileio/paths.h"
#include "fileio/staging_names.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(O_TMPFILE)
#define TW_ANONYMOUS_FILES 1
#else
#define TW_ANONYMOUS_FILES 0
#endif
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_EXCHANGE)
#define TW_EXCHANGE 1
#else
#define TW_EXCHANGE 0
#endif

namespace tw
{
namespace
{

void syncFolder(const std::string& path)
{
    const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

#if TW_ANONYMOUS_FILES
// An anonymous file gets its name through /proc (linkat with AT_EMPTY_PATH
// needs a privilege); without /proc it would never get one.
bool namesThroughProc()
{
    static const bool usable = ::access("/proc/self/fd", X_OK) == 0;
    return usable;
}
#endif

bool sameBytesAs(const FileIdentity& found, const FileIdentity& expected)
{
    // The exchange itself sets the status-change time; the caller checked
    // it just before.
    return found.sameFileAs(expected) && found.size == expected.size && found.modifiedNs == expected.modifiedNs;
}

} // namespace

StagedFile StagedFile::create(const std::string& finalPath)
{
    const std::string name = lastComponentOf(finalPath);
    if (name.empty() || name == "." || name == ".." || faults::shouldFail(faults::Op::Create))
        throw Error(text::unableToCreate(finalPath));
#if TW_ANONYMOUS_FILES
    if (namesThroughProc()) {
        const int fd = ::open(folderOf(finalPath).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd >= 0)
            return StagedFile(fd, {}, finalPath);
    }
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string staged = staging::freshNameBeside(finalPath);
        const int fd = ::open(staged.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0) {
            staging::remember(staged);
            return StagedFile(fd, std::move(staged), finalPath);
        }
        if (errno != EEXIST)
            break;
    }
    throw Error(text::unableToCreate(finalPath));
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
    , finished_(other.finished_)
{
    other.fd_ = -1;
    other.stagedPath_.clear();
    other.placed_ = true;
}

StagedFile::~StagedFile()
{
    discard();
}

void StagedFile::discard() noexcept
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
    if (!placed_)
        dropStagingName();
    placed_ = true;
}

void StagedFile::dropStagingName() noexcept
{
    if (stagedPath_.empty())
        return;
    ::unlink(stagedPath_.c_str());
    staging::forget(stagedPath_);
    stagedPath_.clear();
}

void StagedFile::write(std::span<const uint8_t> bytes)
{
    writeAll(fd_, bytes.data(), bytes.size());
    written_ += int64_t(bytes.size());
}

void StagedFile::writeAt(int64_t offset, std::span<const uint8_t> bytes)
{
    writeAllAt(fd_, offset, bytes.data(), bytes.size());
}

void StagedFile::copyFrom(const InputFile& source, int64_t offset, int64_t length)
{
    copyBytes(source.descriptor(), offset, fd_, length);
    written_ += length;
}

void StagedFile::copyWholeOf(const InputFile& source)
{
    const int64_t size = source.size();
    if (written_ == 0 && size > 0 && cloneWholeFile(source.descriptor(), fd_)) {
        written_ = size;
        return;
    }
    copyFrom(source, 0, size);
}

void StagedFile::takeAttributesOf(const InputFile& model)
{
    copyAttributes(model.descriptor(), fd_);
}

void StagedFile::limitPermissionsTo(const InputFile& model)
{
    tw::limitPermissionsTo(model.descriptor(), fd_);
}

void StagedFile::finish()
{
    if (finished_)
        return;
    if (faults::shouldFail(faults::Op::Flush) || ::fsync(fd_) != 0)
        throw Error(text::streamWriteError);
    finished_ = true;
}

bool StagedFile::giveName([[maybe_unused]] const std::string& path) const
{
#if TW_ANONYMOUS_FILES
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
#else
    errno = ENOTSUP;
    return false;
#endif
}

// An anonymous file takes a staging name for a rename or an exchange.
bool StagedFile::takeStagingName()
{
    if (!stagedPath_.empty())
        return true;
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string staged = staging::freshNameBeside(finalPath_);
        if (giveName(staged)) {
            staging::remember(staged);
            stagedPath_ = std::move(staged);
            return true;
        }
        if (errno != EEXIST)
            return false;
    }
    return false;
}

bool StagedFile::placeAt(const std::string& target, FolderSync folderSync)
{
    if (faults::shouldFail(faults::Op::Rename))
        return false;
    if (stagedPath_.empty()) {
        // A free name takes the anonymous file directly, with no staging
        // name in between.
        if (giveName(target)) {
            placed_ = true;
            if (folderSync == FolderSync::Now)
                syncFolder(target);
            return true;
        }
        if (errno != EEXIST || !takeStagingName())
            return false;
    }
    if (::rename(stagedPath_.c_str(), target.c_str()) != 0)
        return false;
    staging::forget(stagedPath_);
    stagedPath_.clear();
    placed_ = true;
    if (folderSync == FolderSync::Now)
        syncFolder(target);
    return true;
}

bool StagedFile::moveTo(const std::string& target)
{
    finish();
    return placeAt(target);
}

void StagedFile::commit(FolderSync folderSync)
{
    finish();
    checkOutputName(finalPath_);
    if (!placeAt(finalPath_, folderSync))
        throw Error(text::unableToCreate(finalPath_));
}

StagedFile::Swap StagedFile::replace(
    const std::string& target, const FileIdentity& expected, const std::function<bool()>& stillExpected)
{
    finish();
    if (faults::shouldFail(faults::Op::Rename) || !takeStagingName())
        return Swap::Refused;
#if TW_EXCHANGE
    if (::renameat2(AT_FDCWD, stagedPath_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // The staging name now holds what stood at `target`: an interrupting
        // signal must leave it rather than remove it.
        staging::forget(stagedPath_);
        const auto out = entryAt(stagedPath_);
        if (out && sameBytesAs(*out, expected) && (!stillExpected || stillExpected())) {
            dropStagingName(); // the old file's last name goes
            placed_ = true;
            syncFolder(target);
            return Swap::Done;
        }
        if (::renameat2(AT_FDCWD, stagedPath_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            staging::remember(stagedPath_); // ours again, and dropped just below
        } else {
            // Cannot put it back: the other file keeps the staging name
            // rather than be removed with it.
            stagedPath_.clear();
            placed_ = true;
        }
        discard();
        return Swap::Mismatch;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return Swap::Refused;
#endif
    // No exchange on this file system: check, then rename. A file renamed
    // onto `target` between the two would be replaced.
    const auto current = entryAt(target);
    if (!current || !sameBytesAs(*current, expected) || (stillExpected && !stillExpected())) {
        discard();
        return Swap::Mismatch;
    }
    if (::rename(stagedPath_.c_str(), target.c_str()) != 0)
        return Swap::Refused;
    staging::forget(stagedPath_);
    stagedPath_.clear();
    placed_ = true;
    syncFolder(target);
    return Swap::Done;
}

} // namespace tw
