#pragma once

#include "cg15/layout.h"
#include "fileio/file.h"
#include "patch/plan.h"

#include <cstdint>
#include <vector>

namespace tw::patch
{

// A run of bytes that a patch may change, as the patch plan names it.
struct Region {
    EditKind kind;
    int slot = 0; // 1..6 for the style regions, 0 otherwise
    int64_t offset = 0;
    int64_t length = 0;
    int64_t end() const { return offset + length; }
};

// Every region a patch of a file with these offsets may change: the plan of
// the widest patch (all six slots, names, MultiFont, Blank Screen), in its
// ascending order.
std::vector<Region> patchableRegions(const cg15::Offsets& offsets);

// A region's bytes in both files; a region that runs past the end of a file
// holds only the bytes that file has.
struct RegionBytes {
    Region region;
    std::vector<uint8_t> before; // the original's
    std::vector<uint8_t> after; // the patched file's
    bool changed() const { return before != after; }
};

// A run of differing bytes.
struct Run {
    int64_t offset = 0;
    int64_t length = 0;
};

// Runs outside the regions are kept up to this many; the rest are counted.
inline constexpr size_t runsKept = 32;

struct Comparison {
    int64_t sizeBefore = 0;
    int64_t sizeAfter = 0;
    std::vector<RegionBytes> regions; // as patchableRegions gives them
    // Over the length both files share: bytes that differ outside every
    // region, the first runs of them, and how many runs there are in all.
    int64_t outsideBytes = 0;
    std::vector<Run> outsideRuns;
    int64_t outsideRunCount = 0;
    bool sizesDiffer() const { return sizeBefore != sizeAfter; }
    // Only bytes that a patch may change differ.
    bool onlyPatchable() const { return outsideBytes == 0 && !sizesDiffer(); }
};

// Compares `patched` with `original`, whose regions lie at `offsets`, in one
// forward pass over both files with buffers of a fixed size, whatever the
// files' size. Throws "Stream read error" when a file shrinks meanwhile.
Comparison compareFiles(const InputFile& original, const InputFile& patched, const cg15::Offsets& offsets);

} // namespace tw::patch
