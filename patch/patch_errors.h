#pragma once

#include "cg15/layout.h"
#include "fileio/error.h"

#include <string>

namespace tw::patch
{

// The reasons the patch's steps decline to run for, beside the file layer's
// (fileio/error.h); they ride in a tw::Error of kind Declined.
enum class PatchReason {
    LayoutBroken, // its tables overlap or lie past its end
    // An edit of the options chosen covers a byte the load reads to accept
    // and name the file; values().text is the edit's kind (keyOf(EditKind)),
    // values().at where the field lies, values().needed the edit's slot (0
    // for none). One reason for each field the load reads:
    EditCoversHeader, // a header pointer or the base byte
    EditCoversMarker, // the DRM marker
    EditCoversFirmwareName,
    BackupNotWhole, // a ".Bak" of another length than the file it would replace
    BackupChanged, // the ".Bak" changed while it was being put back
    // CannotCreate: a write-protected ".tmp" that an earlier patch kept
    // stands under the name, with other bytes than this patch makes
    KeptTempStands,
    // An FPA script read again, to use its bytes or to copy it into its
    // undo, is no longer the one read and checked
    ScriptChanged,
};

namespace errors
{

// A CG15 file (or ".Bak", `file`) whose layout a patch would break.
Error layoutBroken(const std::string& file = {});
// An edit of kind `editKey` (keyOf(EditKind)), of `slot` or 0, over `field`.
Error editCoversLoaded(const cg15::LoadedSpan& field, const char* editKey, int slot);
Error backupNotWhole(const std::string& backup);
Error backupChanged(const std::string& backup);
Error keptTempStands(const std::string& temp);
Error scriptChanged(const std::string& script = {});

} // namespace errors

} // namespace tw::patch
