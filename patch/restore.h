#pragma once

#include "cg15/layout.h"
#include "fileio/identity.h"
#include "fileio/input_file.h"

#include <string>

namespace tw::patch
{

// Replaces the CG15 file `current`, opened from `name` and as `loaded`
// recorded it, by a copy of `backup` (a ".Bak" already found to carry the
// marker), with the in-place patch's safety (tw::Replacement). The copy is
// made from `backup` as opened, never from its name again, and is compared
// with it byte for byte before it takes the file's place; `backup` must be
// as `checked` recorded it from its check to the end, and still be the file
// under its name; `checkedLayout` is where that check found its tables.
// Throws:
// - errors::backupNotWhole when the ".Bak" is not as long as the CG15
//   file (a patch never changes the length);
// - errors::layoutBroken for a ".Bak" whose tables overlap or lie past its
//   end (cg15::layoutIsOrdered), which no patch can have been made of;
// - errors::backupChanged when the ".Bak" changed;
//   these three name the ".Bak" as their file;
// - the refusals of tw::Replacement::begin when the CG15 file changed or is
//   held by another program;
// - Error::cannotCreate(name) when `backup` is the CG15 file
//   itself, the CG15 file is write-protected, a link that cannot be
//   resolved, or the file system refuses the replacement.
// Whatever it throws, the CG15 file is as it was.
void restoreFrom(const InputFile& backup, const FileIdentity& checked, const cg15::Layout& checkedLayout,
    const InputFile& current, const std::string& name, const FileIdentity& loaded);

} // namespace tw::patch
