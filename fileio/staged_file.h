#pragma once

#include "fileio/error.h"
#include "fileio/identity.h"
#include "fileio/input_file.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw
{

// A new file that appears under its final name only when it is complete.
//
// What it guarantees:
// - until it is placed it has no name at all where the file system offers
//   anonymous files (O_TMPFILE), so an interrupted run leaves nothing
//   behind; elsewhere it has a short staging name (staging_names.h), which
//   the run's record holds before the name is made (placing_record.h);
// - it is synced (fsync, its own pages) before it takes its name, and the
//   folder after;
// - it takes its name in one step: it never follows a link planted there,
//   and never replaces a write-protected file (output_name.h);
// - it is created with its permission bits (attributes.h) in the one open()
//   that makes it, named or not, so no descriptor is ever opened on it while
//   it is wider (a staged copy of a private file is private while its bytes
//   are written);
// - it is locked (flock) while this object lives, so that a staging name
//   whose file nobody locks is known to be abandoned (staging_names.h);
// - dropped before it is placed, it is gone.
// Makes the names in `folder` last (syncs the folder); quietly does
// nothing where the folder cannot be opened.
void syncFolder(const std::string& folder);

class StagedFile;

// Write access to a staged file's bytes and nothing more: whoever holds it
// can neither sync, name, place nor replace the file, so the one that made
// the file decides, with its own checks, when and how it takes a name.
class StagedBytes
{
public:
    explicit StagedBytes(StagedFile& file)
        : file_(&file)
    {
    }

    // As StagedFile's own (below).
    void write(std::span<const uint8_t> bytes);
    void writeAt(int64_t offset, std::span<const uint8_t> bytes);
    void copyFrom(const InputFile& source, int64_t offset, int64_t length);
    void copyWholeOf(const InputFile& source);
    int64_t written() const;
    void readAt(int64_t offset, std::span<uint8_t> buffer) const;

private:
    StagedFile* file_;
};

class StagedFile
{
public:
    // A new file in the folder of `finalPath`, with `permissions` (the umask
    // narrows them). Throws Error::cannotCreate(finalPath).
    static StagedFile create(const std::string& finalPath, mode_t permissions);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Appends bytes; throws Error::writeFailed.
    void write(std::span<const uint8_t> bytes);
    // Writes bytes over what was written at `offset`; throws
    // Error::writeFailed.
    void writeAt(int64_t offset, std::span<const uint8_t> bytes);
    // Appends `length` bytes of `source` from `offset`, inside the kernel
    // where it can; throws Error::readFailed if the source ends early and
    // Error::writeFailed if the write falls short.
    void copyFrom(const InputFile& source, int64_t offset, int64_t length);
    // Makes an empty staged file hold the whole of `source`: a clone that
    // shares its blocks where the file system can (still bytes of its own:
    // a later write to either file leaves the other as it was), else an
    // in-kernel copy.
    void copyWholeOf(const InputFile& source);
    int64_t written() const { return written_; }
    // Reads back what was written; throws Error::readFailed.
    void readAt(int64_t offset, std::span<uint8_t> buffer) const;
    // Gives the staged file the owner, group, permission bits, extended
    // attributes and access lists of `model` (attributes.h).
    void takeAttributesOf(const InputFile& model);

    // finish() for several files at once: the writeback of all of them,
    // and of `alsoStarted` (the descriptor of another file that must last
    // with them, such as a placing record, which its owner syncs), starts
    // before the first is synced; each is then synced on its own, waiting
    // for its own pages only, never for other programs' data waiting on
    // the same file system. Throws Error::writeFailed.
    static void finishAll(const std::vector<StagedFile*>& files, int alsoStarted = -1);
    // Syncs the staged file; throws Error::writeFailed. After it, the
    // file is complete on disk.
    void finish();
    // finish() and put the file under its final name, replacing what stands
    // there; throws Error::cannotCreate(finalPath) when the
    // name is write-protected or the file system refuses. A file that is
    // one of a command's outputs goes through Outputs instead (outputs.h).
    void commit();

    enum class Swap {
        Done, // the file stands under `target`
        Mismatch, // something else stood there: swapped back; the staged file is gone
        NotSwapped, // the file system refused; the file is still staged
    };
    // finish(), then exchange the file with the file at `target` in one step
    // and look at what came out: only the file `expected` (same file, size
    // and modification time), and only while `stillExpected` holds (the
    // caller's own check, such as a lease not broken), is let go; anything
    // else, for instance a file renamed onto `target` a moment before, is
    // put back. After Done the old file is let go and the folder synced,
    // unless `oldFile` is KeepUntilSettled: then it keeps the staging name
    // until settle() lets it go or undo() puts it back, and the caller
    // syncs the folder. Where the file system cannot exchange,
    // `target` is checked, given a second name to keep it by and then
    // replaced; a file renamed onto it between the check and the rename
    // would be lost (that gap is said in README).
    enum class OldFile { Drop, KeepUntilSettled };
    Swap replace(const std::string& target, const FileIdentity& expected,
        const std::function<bool()>& stillExpected = {}, OldFile oldFile = OldFile::Drop);

    // finish() and put the file under `target`: a free name is taken
    // without replacing anything that appears there meanwhile; an existing
    // file (already checked by the caller) is exchanged with it, or kept by
    // a second name where the file system cannot exchange. Until settle(),
    // undo() puts back what stood there (not where the file system has
    // neither). When the file system refuses, the file is still staged and
    // the refusal is returned: Error::cannotCreate(target) with the system's
    // number, EEXIST for a name that is not free when `mayReplace` is false.
    [[nodiscard]] std::optional<Error> place(const std::string& target, bool mayReplace = true);
    // place() as the caller found the name when it recorded the placing
    // (placing_record.h), and only so: a free name while it is still free
    // (else refused with EEXIST), an existing file only by replacing it
    // (refused when none stands there any more).
    enum class Taking { FreeName, Replacing };
    [[nodiscard]] std::optional<Error> placeAs(const std::string& target, Taking taking);

    // The file and the staging names that placing it at `target` (by
    // place(), placeAs() or replace()) will use, fixed now so that a record
    // can list them before any name changes: its own staging name (which
    // the old file takes by an exchange) and the old file's second name.
    // Call it once the file is finished.
    struct Names {
        FileIdentity file;
        std::string staged;
        std::string kept;
    };
    Names reserveNames(const std::string& target);
    // The placed file stays: what it replaced is let go.
    void settle() noexcept;
    // Puts back what stood under the target before replace() or place();
    // false where that cannot be done.
    bool undo() noexcept;

private:
    StagedFile(int fd, std::string stagedPath, std::string finalPath);
    // Each of these returns 0, or the error number of the call that failed.
    int giveName(const std::string& path) const;
    int takeStagingName();
    void dropStagingName() noexcept;
    int placeAt(const std::string& target);
    int exchangeWith(const std::string& target);
    int takeFreeName(const std::string& target);
    int renameKeepingOld(const std::string& target);
    int placingAs(const std::string& target, Taking taking);
    void discard() noexcept;

    // What the last placing left to settle or undo.
    enum class Pending {
        Nothing,
        NewName, // `target_` was free and is now the file's: undo removes it
        OldFile, // `oldPath_` holds what stood at `target_`
    };

    int fd_ = -1;
    std::string stagedPath_; // empty while the file has no name
    std::string finalPath_;
    std::string target_; // where the file was placed
    std::string oldPath_; // the staging name of what stood there
    std::string reservedStaged_; // reserveNames(): the staging name it will take
    std::string reservedKept_; // reserveNames(): the old file's second name
    bool oldExchanged_ = false; // it came out by an exchange, not by a second link
    Pending pending_ = Pending::Nothing;
    int64_t written_ = 0;
    bool placed_ = false;
    bool finished_ = false;
};

} // namespace tw
