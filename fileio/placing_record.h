#pragma once

#include "fileio/identity.h"
#include "fileio/staging_owner.h"

#include <optional>
#include <string>
#include <vector>

// What a run writes down before it changes names, where the next command
// finds it after a SIGKILL or a power cut: so that a set of outputs is found
// whole in place or whole as it was, and no staging file stays where no
// sweep can find it.
//
// A record is a small text file in the user's own state folder
// (private_folder.h), "placing-MARK-PID-START", named by the run that keeps
// it (staging_owner.h), which holds it locked while it lives. One entry a
// line, every name and path in hex (names are bytes), "-" for none:
//   folder INDEX DEVICE INODE PATH     a folder, by its absolute path
//   staging FOLDER NAME                a staging name made outside a set
//   file SET ROLE FOLDER NAME ALSO DEVICE INODE SIZE MTIME OLDDEVICE OLDINODE
//        STAGED KEPT                   one file of a set (ROLE: output, or
//                                      replaced for the file the set
//                                      replaces, which may go to ALSO)
//   end SET                            the set's names are all final
//
// What it guarantees:
// - before the first name of a set changes (Set::begin), the record lists
//   each file of the set: its folder (absolute path, device and inode), its
//   final name, the new file (device, inode, size, modification time), the
//   file that stands under the name (or none), and the staging names it may
//   take: its own before an exchange, which the old file takes by the
//   exchange, and the old file's second name where the file system cannot
//   exchange; for the file the set replaces (the firmware) also the other
//   name it may go to (the ".tmp"). The record, and the state folder when
//   the record is new, are synced before any of those names changes: by
//   Set::begin, or by the caller's Set::sync() (its own fsync, never a
//   sync of the whole file system);
// - a staging name about to be made outside a set (a staged file where the
//   file system gives no anonymous file) is written down, synced, before it
//   is made, so that it is found also in a folder no sweep can list (mode
//   0300); where files can be anonymous (O_TMPFILE) there is none;
// - the record goes once its sets have ended and none of its staging names
//   is in use;
// - recoverEndedRuns() takes up the record of each run that has provably
//   ended (staging_owner.h) and whose lock nobody holds and, holding the
//   locks of the set's folders (folder_lock.h), brings each set that had not
//   ended to one whole state. Forward, when the set had passed the point of
//   no return: its replaced file holds the new file (under its name or the
//   other one, and what came out of the exchange is the file recorded), or,
//   for a set that replaces nothing, one of its old files is gone already
//   (it was being settled): the new files stay, the old ones kept under
//   staging names go, as settling would have done. Back otherwise: each new
//   file leaves its name and each old file is put back under it (by an
//   exchange, checked afterwards, where the file system can);
// - it removes a file only when the record proves it the run's: a name the
//   record lists (so one the run made), holding the file the record names
//   for it (device and inode; for a new file its size and modification time
//   too, so a file the user has written since stays), or else passing the
//   sweep's own proofs (staging_names.h: a regular file of this user, not
//   locked, old enough). A set whose folder cannot be found (a stick not
//   plugged in), whose folder another command keeps locked, or a recorded
//   staging name too young for those proofs, keeps the record for a later
//   command; sweepFolder() meanwhile leaves that run's names alone.
// What it cannot do:
// - record anything where no state folder can be had (stateFolder() == -1)
//   or no run can be proven gone (no /proc): a SIGKILL may then leave a set
//   half placed and old files under staging names, which the sweep removes;
//   a record that cannot be written (a full disk) does not stop the
//   command either: it goes on unrecorded;
// - put back a file that a file system with neither an exchange of names
//   nor hard links replaced at once;
// - keep out a program that renames onto a name between a check and the
//   rename or removal that follows it, where nothing can be exchanged, or
//   in a folder that others may write and that is not sticky;
// - outlast a disk that lies about syncing.
namespace tw::placing_record
{

// One file of a set, as Set::begin records it. Every name is in one folder.
struct File {
    enum class Role { Output, Replaced };
    Role role = Role::Output;
    std::string path; // the final name
    std::string alsoPath; // Replaced: where the new file goes when the file is kept; empty: none
    FileIdentity placed; // the new file
    std::optional<FileIdentity> old; // what stands under the name; none: a free name
    std::string staged; // the new file's staging name, the old file's after an exchange
    std::string kept; // the old file's second name where names cannot be exchanged
};

// A set of files recorded from just before its names change until they are
// final.
class Set
{
public:
    Set() = default;
    // Records `files`, synced now or, with Sync::Later, by the caller
    // through sync() before any of their names changes (descriptor() lets
    // the caller start its writeback sooner); an empty Set where no record
    // can be kept.
    enum class Sync { Now, Later };
    static Set begin(const std::vector<File>& files, Sync sync = Sync::Now) noexcept;
    Set(Set&& other) noexcept;
    Set& operator=(Set&& other) noexcept;
    Set(const Set&) = delete;
    Set& operator=(const Set&) = delete;
    ~Set() { end(); }

    // The record's descriptor, -1 when the set is not recorded.
    int descriptor() const noexcept;
    // Syncs the record (and, when it is new, the state folder).
    void sync() noexcept;
    // The names are final, or put back: the set leaves the record.
    void end() noexcept;

private:
    explicit Set(long id)
        : id_(id)
    {
    }
    long id_ = 0;
};

// Before a staging name is made outside a set: written down.
void noteStagingName(const std::string& path) noexcept;
// The name is no longer this run's to make or remove.
void forgetStagingName(const std::string& path) noexcept;

// Takes up the records of ended runs (see above).
void recoverEndedRuns() noexcept;
// Whether a record of `owner` waits to be taken up.
bool isPending(const staging::Owner& owner) noexcept;

} // namespace tw::placing_record
