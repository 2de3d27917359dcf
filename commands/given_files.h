#pragma once

// Files a user gives the page (chosen, dropped or opened with it), before
// the core reads them: which it takes at all, the name each is placed under
// in the page's file system, and where dropped files go.

#include "cg15/cg15_file.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tw::commands
{

// The page takes files up to this size: a CG15 file and its patched copy
// must both fit in the browser's memory at once.
inline constexpr uint64_t largestGivenFile = uint64_t(1) << 30;

// Why a file of this size is not read ("" when it may be): an empty file,
// or one past largestGivenFile. `name` is the file's name as given.
std::string sizeRefusal(const std::string& name, uint64_t size);

// A ZIP archive given is read for the CG15 and SpColour files inside it,
// each entry bounded as a file given (largestGivenFile); one of more
// entries than this is not read at all, so that an archive made to exhaust
// the page (a ZIP bomb) is refused before much is unpacked.
inline constexpr uint64_t mostArchiveEntries = 1000;
// Nor does the page unpack more than this of one archive's CG15 and SpColour
// files together: room for a firmware file and its patched copy at the
// largest, with their styles.
inline constexpr uint64_t largestArchiveUnpacked = 2 * largestGivenFile + (uint64_t(1) << 20);

// The name a given file is placed under in a folder of its own: the name
// as given, with "/" (which would make it a path) as "_", and "file" for
// no name at all.
std::string placedName(const std::string& given);

// ------------------------------------------------------------------ drops

struct DroppedFile {
    std::string name; // as given
    bool folder = false; // a folder, which the page does not read
};

// Where files were dropped: on the CG15 row, on slot 1..6, or elsewhere.
struct DropTarget {
    bool cg15 = false;
    int slot = 0; // 1..6, or 0
    bool any() const { return cg15 || slot > 0; }
};

// One file of a drop that is loaded, with what the page says of it.
struct DropLoad {
    size_t file = 0; // index into the files dropped
    int slot = 0; // 0: as the CG15 file, else the slot it loads into
    std::string took; // said when it loaded: "x as the CG15 file", "x into slot 3"
    std::string failed; // said when it did not: "x (it did not load)"
};

struct DropPlan {
    std::vector<DropLoad> loads; // the CG15 file first, then the slots in order
    std::vector<std::string> left; // each file not loaded, with the reason
};

// One file dropped on a row loads there, as the row's button would. Else
// a CG15 file (*.smg) loads as the firmware (only the first), SpColour files
// (*.sch) fill the slots that hold none, in order; every other file is left,
// with its reason. `slotLoaded[k - 1]` tells whether slot k holds a file.
DropPlan planDrop(
    const std::vector<DroppedFile>& files, DropTarget target, const std::array<bool, cg15::slotCount>& slotLoaded);

// What the page says after a drop: the files it took and those it left,
// or "" when a single file loaded (its load says so itself).
std::string dropSummary(const std::vector<std::string>& took, const std::vector<std::string>& left);

} // namespace tw::commands
