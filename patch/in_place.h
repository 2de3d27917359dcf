#pragma once

#include "cg15/layout.h"
#include "fileio/error.h"
#include "fileio/file.h"
#include "patch/plan.h"
#include "patch/plan_fit.h"
#include "patch/written.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw::patch
{

struct InPlaceRequest {
    const InputFile* cg15 = nullptr; // the file as loaded, still open
    std::string cg15FileName;
    FileIdentity loadedIdentity; // what the file was when it was loaded
    cg15::Layout layout; // where the load found everything
    std::vector<Edit> plan;
    bool backupCg15 = false;
    // The old style name of each slot whose replaced style is to be kept.
    std::array<std::optional<cg15::Text21>, cg15::slotCount> styleBackups;
    // Where the ".Bak" and the style backups go. Empty: the ".Bak" beside
    // the CG15 file, the style backups in `folder`.
    std::optional<std::string> backupFolder;
    std::string folder = "."; // the folder the user works in
    // The command's other inputs (the loaded SpColour files, the MultiFont
    // data file): no file the patch writes may be one of them.
    std::vector<FileIdentity> otherInputs;
    // Whether an edit may cover the bytes the load reads (checkPlanFits).
    OverLoaded overLoaded = OverLoaded::Refused;
};

// A patch of `cg15`, loaded from `fileName` and then as `loaded` recorded it,
// by `plan`; the caller adds the backups it wants.
InPlaceRequest requestFor(const InputFile& cg15, std::string fileName, const FileIdentity& loaded,
    const cg15::Layout& layout, std::vector<Edit> plan);

// What a patch did: the CG15 file replaced (Done) or the patched bytes kept
// under its ".tmp" (KeptAsTemp), and every file it wrote, in the order they
// took their names: the style backups, the ".Bak", then the patched CG15
// file (by the name it was loaded from) or the ".tmp".
struct InPlaceResult {
    tw::Replacement::Ending outcome = tw::Replacement::Ending::Done;
    std::vector<WrittenPath> written;
};

// The side files of a CG15 file. Links are resolved: the file is patched
// where it really lies, and its ".tmp" lies beside it there. Throws
// Error::cannotCreate(cg15FileName) for a link that cannot be
// resolved, rather than replace the link itself by a regular file.
struct SideFiles {
    std::string target; // the CG15 file itself, links resolved
    std::string backup; // ".Bak", beside it or in the backup folder
    std::string temp; // ".tmp"
};
SideFiles sideFilesOf(const std::string& cg15FileName, const std::optional<std::string>& backupFolder = std::nullopt);

// Assembles the patched file in one forward pass with the style backups and
// the ".Bak" copy staged on the way, names the backups, and then puts it in
// place of the CG15 file in one atomic step (tw::Replacement). What it
// guarantees:
// - the CG15 file is only ever replaced by the patch of exactly the bytes
//   that were loaded (identity with status-change time, write exclusion,
//   exchange with a check of what came out); otherwise it declines
//   (Error::fileChanged(), heldByTintwright(), heldByWriter(),
//   beingReplaced());
// - the ".Bak" is a copy of its own of exactly those bytes, synced before
//   the replacement;
// - a side-file name that is an input (the CG15 file itself, a loaded style,
//   the MultiFont file), or a write-protected file, is refused with "Unable
//   to create file" before anything is written; so is a plan that does not
//   fit the file (checkPlanFits(): errors::layoutBroken(),
//   errors::editCoversLoaded()); a write-protected ".tmp" kept by an earlier
//   patch is replaced only when it holds the very bytes of this patch, and
//   refused otherwise (kept_temp.h);
// - a patch that stops or is refused leaves every file as it was: the
//   backups take their names just before the replacement and give them back
//   when it does not happen; a process killed in that instant leaves the
//   backups of the unchanged file standing, never the old bytes under a
//   staging name alone;
// - the patched file keeps the owner, mode, extended attributes and access
//   lists of the old one; no ".tmp" remains after a replacement.
InPlaceResult patchInPlace(const InPlaceRequest& request);

} // namespace tw::patch
