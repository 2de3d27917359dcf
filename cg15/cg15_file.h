#pragma once

#include "cg15/layout.h"
#include "fileio/file.h"

#include <array>
#include <string>

namespace tw::cg15
{

// What the DRM marker test found.
struct MarkerCheck {
    int64_t offset = 0;
    std::array<uint8_t, 3> found {};
    bool present() const { return found == drmMarker; }
};

// Everything a load reads from a CG15 file past its marker.
struct Contents {
    Text21 firmwareName {};
    Offsets offsets;
    std::array<std::string, slotCount> stringId; // four upper-case hex digits
    std::array<Text21, slotCount> styleName {}; // stored name, or the slot's default
    std::array<bool, slotCount> nameStored {};
    bool namesStored = false;
    int64_t markerOffset = 0;
    int64_t firmwareNameOffset = 0;
};

// Where this load found everything, for the layout check of a patch.
Layout layoutOf(const Contents& contents, int64_t fileSize);

// How long a file must be to hold the marker pointer and the three bytes it
// points at: the pointer's end while the file is shorter than that.
int64_t lengthToHoldMarker(const InputFile& file);

// Reads the marker pointer and the three bytes it points at.
MarkerCheck checkMarker(const InputFile& file);

// Reads the firmware name, the three offsets, the string IDs and the style
// names, in the file order a load uses. Throws "Stream read error" for a
// field past the end and the invalid-integer error for a bad pointer.
Contents readContents(const InputFile& file);

} // namespace tw::cg15
