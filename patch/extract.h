#pragma once

#include "cg15/cg15_file.h"
#include "fileio/file.h"
#include "spcolour/spcolour.h"

#include <array>

namespace tw::patch
{

// A style of a CG15 file as a SpColour file: the very bytes the in-place
// patch keeps as the style backup of that slot, so a style taken out of one
// firmware loads into a slot of another like any SpColour file.
struct ExtractedStyle {
    int slot = 0;
    cg15::Text21 name {}; // the slot's style name as a load reads it (stored, or the default)
    spcolour::Body body {};
    std::array<uint8_t, spcolour::fileLength> file {};
};

// Reads the style body of `slot` (1..6) from `cg15`, as `contents` (its
// load) places it. Throws "Stream read error" for a record past the end.
ExtractedStyle extractStyle(const InputFile& cg15, const cg15::Contents& contents, int slot);

} // namespace tw::patch
