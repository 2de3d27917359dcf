#include "fileio/staged_file.h"

#include "fileio/attributes.h"
#include "fileio/copy_bytes.h"
#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/output_name.h"
#include "fileio/paths.h"
#include "fileio/placing_record.h"
#include "fileio/staging_names.h"
#include "fileio/writeback.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The folder of `path`, made to last.
void syncFolderOf(const std::string& path)
{
    syncFolder(folderOf(path));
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

// A staging name that was not made after all: nothing to remove or record.
void notMade(const std::string& name)
{
    staging::forget(name);
}

// What a call that returns 0 on success left: 0, or the error number it
// failed with, taken before anything else can change it.
int resultOf(int returned)
{
    return returned == 0 ? 0 : errno;
}

// An operation the fault hook fails gives this number.
constexpr int injectedFault = EIO;

bool sameBytesAs(const FileIdentity& found, const FileIdentity& expected)
{
    // The exchange itself sets the status-change time; the caller checked
    // it just before.
    return found.sameFileAs(expected) && found.size == expected.size && found.modifiedNs == expected.modifiedNs;
}

} // namespace

void syncFolder(const std::string& folder)
{
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return;
    ::fsync(dir);
    ::close(dir);
}

StagedFile StagedFile::create(const std::string& finalPath, mode_t permissions)
{
    const std::string name = lastComponentOf(finalPath);
    if (name.empty() || name == "." || name == "..")
        throw Error::cannotCreate(finalPath, EISDIR);
    if (faults::shouldFail(faults::Op::Create))
        throw Error::cannotCreate(finalPath, 0);
#if TW_ANONYMOUS_FILES
    if (namesThroughProc()) {
        // The mode counts here too: the name linkat gives it later keeps it.
        const int fd = ::open(folderOf(finalPath).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, permissions);
        if (fd >= 0) {
            // Locked before it can have a name.
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            return { fd, {}, finalPath };
        }
    }
#endif
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string staged = staging::freshNameBeside(finalPath);
        // Written down first where no sweep could find it.
        placing_record::noteStagingName(staged);
        const staging::Critical critical; // the name is remembered before a signal can see it
        const int fd = ::open(staged.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, permissions);
        if (fd >= 0) {
            (void)::flock(fd, LOCK_EX | LOCK_NB);
            staging::remember(staged);
            return { fd, std::move(staged), finalPath };
        }
        const int error = errno;
        notMade(staged);
        if (error != EEXIST)
            throw Error::cannotCreate(finalPath, error);
    }
    throw Error::cannotCreate(finalPath, EEXIST);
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
    , target_(std::move(other.target_))
    , oldPath_(std::move(other.oldPath_))
    , reservedStaged_(std::move(other.reservedStaged_))
    , reservedKept_(std::move(other.reservedKept_))
    , oldExchanged_(other.oldExchanged_)
    , pending_(other.pending_)
    , written_(other.written_)
    , placed_(other.placed_)
    , finished_(other.finished_)
{
    other.fd_ = -1;
    other.stagedPath_.clear();
    other.pending_ = Pending::Nothing;
    other.placed_ = true;
}

StagedFile::~StagedFile()
{
    discard();
}

void StagedFile::discard() noexcept
{
    settle();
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
    writeAll(fd_, finalPath_, bytes.data(), bytes.size());
    written_ += int64_t(bytes.size());
}

void StagedFile::readAt(int64_t offset, std::span<uint8_t> buffer) const
{
    size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::pread(fd_, buffer.data() + done, buffer.size() - done, off_t(offset + int64_t(done)));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Error::readFailed(finalPath_, n < 0 ? errno : 0);
        done += size_t(n);
    }
}

void StagedFile::writeAt(int64_t offset, std::span<const uint8_t> bytes)
{
    writeAllAt(fd_, finalPath_, offset, bytes.data(), bytes.size());
}

void StagedFile::copyFrom(const InputFile& source, int64_t offset, int64_t length)
{
    copyBytes(source.descriptor(), source.path(), offset, fd_, finalPath_, length);
    written_ += length;
}

void StagedFile::copyWholeOf(const InputFile& source)
{
    const int64_t size = source.size();
    if (written_ == 0 && size > 0 && cloneWholeFile(source.descriptor(), fd_, finalPath_)) {
        written_ = size;
        return;
    }
    copyFrom(source, 0, size);
}

void StagedFile::takeAttributesOf(const InputFile& model)
{
    copyAttributes(model.descriptor(), model.path(), fd_, finalPath_);
}

void StagedFile::finishAll(const std::vector<StagedFile*>& files, int alsoStarted)
{
    // Every file's writeback is under way before the first sync waits, so
    // the disk writes them together; then each file is made to last on its
    // own, which waits for its own pages and never for other programs' data
    // (as a sync of the whole file system would).
    for (StagedFile* file : files) {
        if (!file->finished_)
            startWriteback(file->fd_);
    }
    if (alsoStarted >= 0)
        startWriteback(alsoStarted);
    for (StagedFile* file : files)
        file->finish();
}

void StagedFile::finish()
{
    if (finished_)
        return;
    if (faults::shouldFail(faults::Op::Flush))
        throw Error::writeFailed(finalPath_, 0);
    if (::fsync(fd_) != 0)
        throw Error::writeFailed(finalPath_, errno);
    finished_ = true;
}

int StagedFile::giveName([[maybe_unused]] const std::string& path) const
{
#if TW_ANONYMOUS_FILES
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return resultOf(::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW));
#else
    return ENOTSUP;
#endif
}

// An anonymous file takes a staging name for a rename or an exchange.
int StagedFile::takeStagingName()
{
    if (!stagedPath_.empty())
        return 0;
    if (!reservedStaged_.empty()) {
        // The name a record lists, or none.
        const staging::Critical critical;
        if (const int error = giveName(reservedStaged_))
            return error;
        staging::remember(reservedStaged_);
        stagedPath_ = std::exchange(reservedStaged_, {});
        return 0;
    }
    for (int attempt = 0; attempt < 16; ++attempt) {
        std::string staged = staging::freshNameBeside(finalPath_);
        placing_record::noteStagingName(staged);
        const staging::Critical critical; // the name is remembered before a signal can see it
        const int error = giveName(staged);
        if (error == 0) {
            staging::remember(staged);
            stagedPath_ = std::move(staged);
            return 0;
        }
        notMade(staged);
        if (error != EEXIST)
            return error;
    }
    return EEXIST;
}

StagedFile::Names StagedFile::reserveNames(const std::string& target)
{
    struct stat st {
    };
    (void)::fstat(fd_, &st);
    if (stagedPath_.empty() && reservedStaged_.empty())
        reservedStaged_ = staging::freshNameBeside(target);
    if (reservedKept_.empty())
        reservedKept_ = staging::freshNameBeside(target);
    return { identityOf(st), stagedPath_.empty() ? reservedStaged_ : stagedPath_, reservedKept_ };
}

int StagedFile::placeAt(const std::string& target)
{
    if (faults::shouldFail(faults::Op::Rename))
        return injectedFault;
    if (stagedPath_.empty()) {
        // A free name takes the anonymous file directly, with no staging
        // name in between.
        const int error = giveName(target);
        if (error == 0) {
            placed_ = true;
            syncFolderOf(target);
            return 0;
        }
        if (error != EEXIST)
            return error;
        if (const int staging = takeStagingName())
            return staging;
    }
    {
        const staging::Critical critical;
        if (const int error = resultOf(::rename(stagedPath_.c_str(), target.c_str())))
            return error;
        staging::forget(stagedPath_);
        stagedPath_.clear();
    }
    placed_ = true;
    syncFolderOf(target);
    return 0;
}

void StagedFile::commit()
{
    finish();
    (void)checkOutputName(finalPath_);
    if (const int error = placeAt(finalPath_))
        throw Error::cannotCreate(finalPath_, error);
}

// Swaps the staged file and `target` in one step; the old file then has
// the staging name, which a signal must leave rather than remove. The
// caller holds a Critical section.
int StagedFile::exchangeWith([[maybe_unused]] const std::string& target)
{
#if TW_EXCHANGE
    if (const int error
        = resultOf(::renameat2(AT_FDCWD, stagedPath_.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE)))
        return error;
    staging::forget(stagedPath_);
    oldPath_ = std::move(stagedPath_);
    stagedPath_.clear();
    oldExchanged_ = true;
    target_ = target;
    pending_ = Pending::OldFile;
    placed_ = true;
    return 0;
#else
    return ENOSYS;
#endif
}

// Where the file system cannot exchange names: the file under `target`
// first gets a second, staging name, then the staged file is renamed over
// `target`; the old file stays reachable until settled or put back. Where
// there are no hard links either, it is replaced at once.
int StagedFile::renameKeepingOld(const std::string& target)
{
    // The name a record lists, where one was reserved.
    std::string old = reservedKept_;
    if (old.empty()) {
        old = staging::freshNameBeside(target);
        placing_record::noteStagingName(old);
    }
    const bool kept = ::link(target.c_str(), old.c_str()) == 0;
    if (const int error = resultOf(::rename(stagedPath_.c_str(), target.c_str()))) {
        if (kept)
            ::unlink(old.c_str());
        return error;
    }
    staging::forget(stagedPath_);
    stagedPath_.clear();
    placed_ = true;
    target_ = target;
    if (kept) {
        oldPath_ = std::move(old);
        oldExchanged_ = false;
        pending_ = Pending::OldFile;
    }
    return 0;
}

StagedFile::Swap StagedFile::replace(const std::string& target, const FileIdentity& expected,
    const std::function<bool()>& stillExpected, OldFile oldFile)
{
    finish();
    if (faults::shouldFail(faults::Op::Rename) || takeStagingName() != 0)
        return Swap::NotSwapped;
    const staging::Critical critical;
    if (const int error = exchangeWith(target)) {
        if (!isNotSupported(error))
            return Swap::NotSwapped;
        // No exchange on this file system: checked, then renamed with the
        // old file kept aside. A file renamed onto `target` between the
        // check and the rename would be replaced.
        const auto current = entryAt(target);
        if (!current || !sameBytesAs(*current, expected) || (stillExpected && !stillExpected())) {
            discard();
            return Swap::Mismatch;
        }
        if (renameKeepingOld(target) != 0)
            return Swap::NotSwapped;
    }
    const auto out = pending_ == Pending::OldFile ? entryAt(oldPath_) : std::optional<FileIdentity>(expected);
    if (out && sameBytesAs(*out, expected) && (!stillExpected || stillExpected())) {
        // Kept until settled, the caller makes the names last with its own.
        if (oldFile == OldFile::Drop) {
            syncFolderOf(target);
            settle();
        }
        return Swap::Done;
    }
    if (!undo()) {
        // Cannot put it back: the other file keeps the staging name
        // rather than be removed with it.
        pending_ = Pending::Nothing;
        oldPath_.clear();
    }
    discard();
    return Swap::Mismatch;
}

// Moves the staging name to `target` only while nothing stands there:
// in one step where the file system can, else by a second link; where it
// has neither (the page's memory file system), checked and then renamed.
int StagedFile::takeFreeName(const std::string& target)
{
#if TW_EXCHANGE
    const int moved = resultOf(::renameat2(AT_FDCWD, stagedPath_.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE));
    if (moved == 0 || moved == EEXIST)
        return moved;
#endif
    const int linked = resultOf(::link(stagedPath_.c_str(), target.c_str()));
    if (linked == 0) {
        ::unlink(stagedPath_.c_str());
        return 0;
    }
    if (linked == EEXIST || entryAt(target))
        return linked;
    return resultOf(::rename(stagedPath_.c_str(), target.c_str()));
}

std::optional<Error> StagedFile::place(const std::string& target, bool mayReplace)
{
    if (!entryAt(target))
        return placeAs(target, Taking::FreeName);
    if (!mayReplace)
        return Error::cannotCreate(target, EEXIST);
    return placeAs(target, Taking::Replacing);
}

std::optional<Error> StagedFile::placeAs(const std::string& target, Taking taking)
{
    const int error = placingAs(target, taking);
    if (error == 0)
        return std::nullopt;
    return Error::cannotCreate(target, error);
}

int StagedFile::placingAs(const std::string& target, Taking taking)
{
    finish();
    if (faults::shouldFail(faults::Op::Rename))
        return injectedFault;
    const staging::Critical critical;
    if (taking == Taking::FreeName) {
        // A free name: taken only while it is free.
        if (stagedPath_.empty() && giveName(target) == 0) {
            placed_ = true;
        } else {
            if (const int error = takeStagingName())
                return error;
            if (const int error = takeFreeName(target))
                return error;
            staging::forget(stagedPath_);
            stagedPath_.clear();
            placed_ = true;
        }
        target_ = target;
        pending_ = Pending::NewName;
        return 0;
    }
    if (const int error = takeStagingName())
        return error;
    const int exchanged = exchangeWith(target);
    if (exchanged == 0 || !isNotSupported(exchanged))
        return exchanged;
    return renameKeepingOld(target);
}

void StagedFile::settle() noexcept
{
    if (pending_ == Pending::OldFile && !oldPath_.empty()) {
        ::unlink(oldPath_.c_str());
        staging::forget(oldPath_);
    }
    oldPath_.clear();
    pending_ = Pending::Nothing;
}

bool StagedFile::undo() noexcept
{
    const staging::Critical critical;
    switch (pending_) {
    case Pending::Nothing:
        return false;
    case Pending::NewName: {
        // Only the file this object placed goes.
        struct stat mine {
        };
        const auto there = entryAt(target_);
        if (::fstat(fd_, &mine) != 0 || !there || there->device != mine.st_dev || there->inode != mine.st_ino)
            return false;
        pending_ = Pending::Nothing;
        placed_ = false;
        return ::unlink(target_.c_str()) == 0;
    }
    case Pending::OldFile:
        if (!oldExchanged_) {
            // The old file's second name goes back over the target; the
            // staged file is left with no name.
            if (::rename(oldPath_.c_str(), target_.c_str()) != 0)
                return false;
            staging::forget(oldPath_);
        } else {
#if TW_EXCHANGE
            if (::renameat2(AT_FDCWD, oldPath_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
                return false;
            stagedPath_ = oldPath_;
            staging::remember(stagedPath_); // ours again
#else
            return false;
#endif
        }
        oldPath_.clear();
        pending_ = Pending::Nothing;
        placed_ = false;
        return true;
    }
    return false;
}

void StagedBytes::write(std::span<const uint8_t> bytes)
{
    file_->write(bytes);
}

void StagedBytes::writeAt(int64_t offset, std::span<const uint8_t> bytes)
{
    file_->writeAt(offset, bytes);
}

void StagedBytes::copyFrom(const InputFile& source, int64_t offset, int64_t length)
{
    file_->copyFrom(source, offset, length);
}

void StagedBytes::copyWholeOf(const InputFile& source)
{
    file_->copyWholeOf(source);
}

int64_t StagedBytes::written() const
{
    return file_->written();
}

void StagedBytes::readAt(int64_t offset, std::span<uint8_t> buffer) const
{
    file_->readAt(offset, buffer);
}

} // namespace tw
