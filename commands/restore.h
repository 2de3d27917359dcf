#pragma once

// Undoing a patch: the ".Bak" that a patch kept is put back over the CG15
// file, with the patch's own care (the old file stays whole until the new
// one replaces it in one step; mode and owner kept).

#include "commands/commands.h"
#include "commands/failure.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::commands
{

// A restore, or its plan: the CG15 file and where its ".Bak" lies (none:
// beside it), as given to the patch that made it.
struct RestoreRequest {
    std::string cg15;
    std::optional<std::string> backupFolder;
};

// A run of bytes that a restore would change.
struct ByteChange {
    int64_t offset = 0;
    int64_t length = 0;
    // The first bytes of the run (all of it, up to shownBytes): the CG15
    // file's and the ".Bak"'s.
    std::vector<uint8_t> now;
    std::vector<uint8_t> restored;
};

struct RestorePlan {
    Name backup; // the ".Bak" that would be put back
    int64_t sizeNow = 0;
    int64_t sizeRestored = 0;
    // Ascending, over the length both files share; runs a few equal bytes
    // apart are taken as one. Bytes past the shorter file are told by the sizes.
    std::vector<ByteChange> changes;
    // Runs past the first shownChanges, counted but not kept: the plan's
    // memory does not grow with the files.
    int64_t changesLeftOut = 0;
    // A restore refuses a ".Bak" of another length (it is cut short or not
    // this file's) or whose tables overlap or lie past its end: the reason
    // in the window's words, looked up where it is shown.
    std::optional<words::Text> refusal;
    // That refusal as the error restore raises for it, told as restore
    // tells it; none where restore would run.
    std::optional<Failure> refusedAs;
    static constexpr size_t shownBytes = 256;
    static constexpr size_t shownChanges = 4096;
};

// What restoreCg15 would change; writes nothing. Reads both files once, in
// pieces. Throws Failure when the ".Bak" is missing or is no CG15 file
// (a NotCg15 refusal: texts::notCg15 in the window).
RestorePlan planRestore(const RestoreRequest& request);

// Puts the ".Bak" (beside the CG15 file, or in `backupFolder` as a patch
// with that folder wrote it) back over the CG15 file; the ".Bak" stays.
// Outcome Restored, the CG15 file written. Throws Failure, leaving the CG15
// file as it was, when the ".Bak" is no CG15 file, is the CG15 file itself,
// is not as long as it or has a layout a patch refuses, changes meanwhile,
// or the CG15 file is read-only, held by another program or changes
// meanwhile (patch::restoreFrom does the replacing).
Result restoreCg15(const RestoreRequest& request);

} // namespace tw::commands
