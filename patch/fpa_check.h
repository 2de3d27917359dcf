#pragma once

#include "cg15/layout.h"
#include "fileio/error.h"
#include "fileio/input_file.h"
#include "patch/fpa_reader.h"
#include "patch/plan.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

// What an FPA script will do to a CG15 file: each patch line mapped onto
// the file's layout, with the bytes there now, and whether the script's
// header names this firmware. The check, the apply and the window's report
// all start from it.
namespace tw::fpa
{

// Where a line lands.
enum class Region {
    StyleBody, // inside the style body of `slot`, whole or part
    MultiFont, // inside the MultiFont area
    BlankScreen, // the Blank Screen byte
    Elsewhere, // anywhere else in the file: see its structures
    PastEnd, // some of its bytes lie past the end of the file
};
const char* keyOf(Region region);

// The structures of a CG15 file a line may overlap.
enum class Structure {
    Header, // the header fields a load reads
    DrmMarker,
    FirmwareName,
    StringId,
    StyleBody,
    StyleTail,
    NameEntry,
    MultiFont,
    BlankScreen,
    PastStyleTable, // bytes after the style table that are none of the above
    OtherBytes, // bytes before the style table that are none of the above
};
const char* keyOf(Structure structure);

struct Overlap {
    Structure structure;
    int slot = 0; // 1..6 for a string ID, style body, tail or name entry
};

struct Landing {
    PatchLine line;
    Region region = Region::Elsewhere;
    int slot = 0; // for a StyleBody landing
    bool whole = false; // it covers the whole region it lands in
    std::vector<Overlap> overlaps; // for Elsewhere and PastEnd
    // The bytes there now (none past the end): their CRC-32 and first bytes.
    bool alreadyApplied = false;
    uint32_t oldCrc32 = 0;
    std::array<uint8_t, 8> oldFirst {};
    int64_t oldLength = 0; // the bytes of the line that lie inside the file
};

struct Check {
    std::vector<Landing> landings; // in the order of the script
    std::optional<KeyValue> firmware; // Firmware= as given
    std::string expectedFirmware; // this file's name as the fpa command writes it
    bool firmwareMatches = false;
    std::optional<KeyValue> applyTo;
    bool forCg15 = false;
    // Why the script does not pass, every reason once (errors::script with
    // the line concerned); empty when it passes.
    std::vector<Error> faults;
    bool passes() const { return faults.empty(); }
};

// Maps `script` (read from `source`, named `scriptName`) onto `cg15` as
// `layout` and `firmwareName` describe it; reads the bytes there now.
Check check(const Source& source, const Script& script, const std::string& scriptName, const InputFile& cg15,
    const cg15::Layout& layout, const cg15::Text21& firmwareName);

// The edits an apply makes: the script's bytes at the script's offsets, in
// ascending order, each with the kind of the region it lands in (a line
// that lands elsewhere is told as a style tail of no slot: the in-place
// patch reads the kind only to keep style backups, which an apply keeps
// none of).
std::vector<patch::Edit> editsOf(const Source& source, const Check& check);

} // namespace tw::fpa
