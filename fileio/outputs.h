#pragma once

#include "fileio/folder_lock.h"
#include "fileio/identity.h"
#include "fileio/input_file.h"
#include "fileio/placing_record.h"
#include "fileio/staged_file.h"
#include "fileio/staging_names.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tw
{

// The new files a command writes besides the file it replaces: backups,
// style backups, scripts, extracted styles. It is the one way such a file
// is written.
//
// What it guarantees:
// - an output is never an input: every name is checked against each file
//   the command reads (the same file, a hard link to it, a symbolic link to
//   it) when it is staged (or by check() before), and again just before it
//   is placed; a clash, a write-protected file or a folder under the name
//   is refused with Error::cannotCreate before anything is written;
// - every output is staged whole and synced; none takes its name before
//   place(), which the command calls when it can no longer fail otherwise;
// - place() puts them all in place or, where one is refused, puts back what
//   stood under the names already taken (where the file system can
//   exchange two names; elsewhere a replaced file is gone at once);
// - from place() to settle() or undo() it holds the lock of every folder it
//   places into (folder_lock.h): two commands writing into one folder at
//   once place their sets one after the other, each whole, and a command
//   that waits longer than a few seconds for its turn is refused, having
//   written nothing;
// - from just before the first name changes until every name is final,
//   the set (with the file the command replaces, replacing()) is recorded
//   in the user's state folder (placing_record.h): a SIGKILL or a power cut
//   in between leaves the set for the next command to bring whole, forward
//   or back;
// - made, it first takes up what killed runs of the user left half placed;
//   the folders it writes into are swept of staging files that earlier,
//   killed runs left (staging_names.h).
// Dropped before place(), it leaves nothing behind.
class Outputs
{
public:
    // Brings the sets of killed runs whole (placing_record.h) before the
    // command looks at any name.
    Outputs();
    Outputs(const Outputs&) = delete;
    Outputs& operator=(const Outputs&) = delete;
    // Placed but not settled: put back (the command failed after place()).
    ~Outputs() { undo(); }

    void addInput(const FileIdentity& input) { inputs_.push_back(input); }
    // A write-protected file that check() lets an output replace all the
    // same, because the command proved it holds the very bytes that output
    // will (a ".tmp" an earlier run of the same patch kept): `proved`, by
    // its identity, so that a file written since, or another under the
    // name, is checked as any other. Never one of the inputs.
    void mayReplaceProtected(const FileIdentity& proved) { replaceable_ = proved; }
    void addInput(const InputFile& input) { inputs_.push_back(input.identity()); }
    const std::vector<FileIdentity>& inputs() const { return inputs_; }

    // Throws Error::cannotCreate(path) when `path` may not be
    // written (see above); writes nothing.
    void check(const std::string& path) const;
    // check(), then a staged file for `path`, created with `permissions`
    // (attributes.h). Staging the same name again drops the earlier one: the
    // later wins. Unless `mayReplace`, place() refuses the name when a file
    // stands there by then. The caller only writes its bytes: it takes its
    // name in place().
    StagedBytes stage(const std::string& path, mode_t permissions, bool mayReplace = true);
    bool empty() const { return staged_.empty(); }

    // Syncs every staged output, and `alongside` with them; throws
    // Error::writeFailed.
    void finish(StagedFile* alongside = nullptr);
    // The file the command replaces right after place() (replacement.h):
    // `file`, to go to `target` where `old` stands, or to `temp` when that
    // is kept. It joins the set's record, so that a run killed once it was
    // replaced keeps its outputs, and settle() lets go of what it replaced.
    void replacing(StagedFile& file, const std::string& target, const FileIdentity& old, const std::string& temp);
    // Locks the folders, checks every name once more, records the set
    // (placing_record.h), finishes the outputs (the record lasts with
    // them) and puts every output in place, in the order staged; throws
    // Error::writeFailed when a sync fails, Error::cannotCreate for the
    // first that cannot be, having put back what the others replaced, or
    // Error::folderBusy for a folder another command keeps locked, having
    // placed nothing.
    void place();
    // The outputs stay: their folders are synced, and `alsoFolder` (where
    // the command replaced a file) with them, what they and the replaced
    // file replaced is let go, the set leaves the record; then the folders'
    // locks go.
    void settle(const std::string& alsoFolder = {}) noexcept;
    // Puts back what place() replaced (where the file system can), and
    // lets the folders' locks go.
    void undo() noexcept;
    // place() and settle(): for a command whose outputs are all it writes.
    void commit();
    // The names settle() left standing, in the order they were staged; a
    // name staged twice is there once. Empty until then.
    const std::vector<std::string>& written() const { return written_; }

private:
    struct Output {
        std::string path;
        std::unique_ptr<StagedFile> file;
        bool mayReplace = true;
        StagedFile::Taking taking = StagedFile::Taking::FreeName; // as place() recorded it
        std::optional<FileIdentity> old; // what stood under the name when place() looked
    };
    struct Replaced {
        StagedFile* file = nullptr;
        std::string target;
        FileIdentity old;
        std::string temp;
    };
    std::vector<placing_record::File> recordOfSet();
    // check()'s look at a name: what stands there (none where it is free).
    std::optional<FileIdentity> checkName(const std::string& path) const;

    // Lives longest: the command's folders are each swept once.
    staging::SweepOnce sweepOnce_;
    // Ends after the staged files are gone: a kill in between finds the set
    // recorded.
    placing_record::Set record_;
    std::vector<FileIdentity> inputs_;
    std::optional<FileIdentity> replaceable_;
    std::vector<Output> staged_;
    std::optional<Replaced> replaced_;
    std::vector<std::string> sweptFolders_;
    mutable std::vector<std::string> checked_; // names check() passed: stage() need not look again
    size_t placed_ = 0;
    FolderLocks placing_; // from place() to settle() or undo()
    std::vector<std::string> written_;
};

} // namespace tw
