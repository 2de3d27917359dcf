#pragma once

#include "cg15/layout.h"

#include <array>
#include <optional>
#include <string>

namespace tw::patch
{

// The one rule for the names of the style backups a command writes (the
// patch's, and extract's, which writes the same files): each slot's old
// style name and ".sch" (spcolour::styleBackupFileName), with two rules for
// slots whose names meet:
// - a name equal byte for byte to an earlier slot's is that file: the later
//   slot's style is written under it, once;
// - a name that differs from an earlier one in the case of its letters
//   alone ("Twin", "TWIN", Latin-1 letters too) would be the same file where
//   case is not told apart (Windows, macOS, an archive unpacked there): it
//   gets the lowest number from 2 that no other name of the set takes, in
//   any case, before its ".sch": "TWIN (2).sch".
// Throws what styleBackupFileName throws for a name that can be no file name.
struct StyleBackupName {
    std::string fileName; // without a folder
    int sameButCaseAs = 0; // the earlier slot whose name differs in case alone: this one is numbered
};
using StyleBackupNames = std::array<std::optional<StyleBackupName>, cg15::slotCount>;
StyleBackupNames styleBackupNamesOf(const std::array<std::optional<cg15::Text21>, cg15::slotCount>& oldNames);

} // namespace tw::patch
