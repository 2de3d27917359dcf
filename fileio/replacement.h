#pragma once

#include "fileio/identity.h"
#include "fileio/input_file.h"
#include "fileio/outputs.h"
#include "fileio/staged_file.h"
#include "fileio/write_exclusion.h"

#include <functional>
#include <optional>
#include <string>

namespace tw
{

// The one way a file the user has (the firmware file) is replaced by new
// bytes.
//
// What it guarantees:
// - the path is resolved once: the file is replaced where it really lies,
//   never a link by a regular file;
// - the file is pinned by its identity (status-change time included) from
//   its load to the end, and held against writers meanwhile
//   (write_exclusion.h): anything else under the name, or a file written
//   since, is never replaced (Changed);
// - the new bytes are staged beside it, carry its owner, mode, extended
//   attributes and access lists, and are synced before they take its place;
// - the file is replaced by an exchange of names that is checked: what
//   came out must be the pinned file, else it is put back;
// - the command's outputs (outputs.h) take their names only after that
//   exchange, and a refused output puts the old file back: the firmware and
//   every output change together or not at all.
// What it cannot do: see write_exclusion.h and staged_file.h for the gaps of
// file systems without leases or without an exchange of names.
class Replacement
{
public:
    // Begins the replacement of `file`, opened from `name` and as `loaded`
    // recorded it. Throws Error::fileChanged() when the file is not, or no
    // longer, the one loaded; Error::heldByTintwright() when another
    // Tintwright window or command has it loaded; Error::beingReplaced(name),
    // naming the command, when another Tintwright command holds it to
    // replace it; Error::heldByWriter() when another program has it open for
    // writing; Error::cannotCreate(name) for a link that cannot be resolved
    // or a staged file that cannot be made beside it.
    static Replacement begin(const InputFile& file, const std::string& name, const FileIdentity& loaded);

    Replacement(Replacement&&) = default;
    Replacement& operator=(Replacement&&) = delete;

    // The file itself, links resolved.
    const std::string& target() const { return target_; }
    // Where the new bytes are written; it starts empty. Only its bytes are
    // handed out: it takes the file's place in commit() alone, by the
    // checked exchange.
    StagedBytes staged() { return StagedBytes(*staged_); }
    // The file is still the one loaded, and nobody asked to write it.
    bool stillLoaded() const;

    // How commit() ended.
    enum class Ending {
        Done, // the file holds the new bytes; the outputs are in place
        Changed, // the file changed meanwhile: nothing was replaced or written
        KeptAsTemp, // the file could not be replaced: the new bytes are under the temporary name
        NotReplaced, // the file could not be replaced and there is no temporary name: nothing written
    };
    // Places `outputs`, then replaces the file; a replacement that does not
    // happen takes the outputs' names back. A read-only file, or one the
    // file system will not let go, is kept: the new bytes then go under
    // `tempName` when one is given (checked as an output), with the outputs.
    // `sourcesUnchanged`, the caller's check that what the new bytes were
    // made from is as it was, is asked last, with the file's own checks, just
    // before the exchange: false gives Changed.
    // Throws Error::cannotCreate when an output cannot be placed
    // (the outputs placed before it are put back; the file is not touched)
    // and Error::writeFailed when a sync fails.
    Ending commit(Outputs& outputs, const std::optional<std::string>& tempName = std::nullopt,
        const std::function<bool()>& sourcesUnchanged = {});

private:
    Replacement(
        const InputFile& file, std::string target, const FileIdentity& loaded, WriteExclusion hold, StagedFile staged);

    const InputFile* file_;
    std::string target_;
    FileIdentity loaded_;
    std::optional<WriteExclusion> hold_;
    std::unique_ptr<StagedFile> staged_;
};

} // namespace tw
