#pragma once

#include "fileio/error.h"

#include <string>

namespace tw::patch
{

// The reasons the patch's steps decline to run for, beside the file layer's
// (fileio/error.h); they ride in a tw::Error of kind Declined.
enum class PatchReason {
    LayoutBroken, // its tables overlap or lie past its end
    BackupNotWhole, // a ".Bak" of another length than the file it would replace
    BackupChanged, // the ".Bak" changed while it was being put back
};

namespace errors
{

// A CG15 file (or ".Bak", `file`) whose layout a patch would break.
Error layoutBroken(const std::string& file = {});
Error backupNotWhole(const std::string& backup);
Error backupChanged(const std::string& backup);

} // namespace errors

} // namespace tw::patch
