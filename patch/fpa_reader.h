#pragma once

#include "fileio/error.h"
#include "fileio/input_file.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Reading an FPA patch script: the one reader for every command that takes
// a script (check, apply, undo). It reads what the fpa command writes and
// what hand-edited scripts of the format commonly hold: LF or CRLF line
// ends, lower-case hex, comment lines starting with ";", empty lines, spaces
// around "=" and ":", keys in any order, unknown keys (ignored), a UTF-8
// byte order mark. Everything else is refused, naming the line and the
// column.
//
// The script is read in blocks, once; what is kept is a few numbers for
// each patch line (where its digits lie, its CRC-32, its first bytes) and the
// values of the keys the commands read, cut to a bounded length, and the
// CRC-32 of the whole: memory grows with the number of lines, never with
// their lengths. A command that needs a line's bytes reads them again from
// the same source (bytesIn); one that copies the script's text reads it
// again whole and uses it only where its CRC-32 is still the one read.
namespace tw::fpa
{

// Why a script is refused, or why a check does not pass it; rides in a
// tw::Error of kind Declined. values().at is the line (1-based; 0 where none
// is named), values().needed the column (1-based bytes; 0 where none).
enum class ScriptReason {
    // The script is malformed.
    OddDigits, // a patch line's hex has an odd number of digits
    NotHex, // a character that is no hex digit; values().text is it
    PastOffsetLimit, // a byte of the line lies past offset 0x7FFFFFFF
    OutsidePatchCode, // a patch line outside [Patch_Code]
    NoPatchCode, // no [Patch_Code] section; values().at is the number of lines
    NoPatchLines, // [Patch_Code] holds no patch line
    SameByteTwice, // the line writes a byte an earlier one writes; values().text is that line's number
    NoBytes, // a patch line with no hex after its ":"
    NotUnderstood, // a line that is no comment, section, key or patch line
    KeyTwice, // a key the commands read given twice; values().text is the key
    // The script does not suit this CG15 file (check-fpa's verdict).
    LinePastEnd, // a line's bytes lie past the end of the CG15 file
    CoversMarker, // a line covers the DRM marker or the firmware name
    OutsideColourAreas, // a line lies outside the style bodies, the MultiFont area and the Blank Screen byte
    FirmwareMismatch, // Firmware= names another firmware; values().text its value (empty: missing)
    NotForCg15, // ApplyTo= is not CG15; values().text its value
};

// Whether a refusal is of a malformed script (rather than of a script that
// does not suit the CG15 file).
bool isMalformed(ScriptReason reason);

namespace errors
{

Error script(const std::string& file, ScriptReason reason, int64_t line, int64_t column, std::string detail = {});

} // namespace errors

// The highest offset a byte of a script may be written at: the offsets of
// the format are signed 32-bit numbers.
inline constexpr int64_t offsetLimit = 0x7FFFFFFF;

// A patch line as read: where it writes, and where its digits lie in the
// script, so that its bytes can be read again.
struct PatchLine {
    int64_t line = 0; // 1-based
    int64_t offsetColumn = 0; // the column of the offset's first digit
    int64_t offset = 0;
    int64_t length = 0; // bytes; its digits are 2 × length in a row
    int64_t digitsAt = 0; // the position of its first digit in the script
    uint32_t crc32 = 0; // of its bytes
    std::array<uint8_t, 8> first {}; // its first min(8, length) bytes
    int64_t end() const { return offset + length; }
};

// A key's value, its spaces before and after removed, cut to keptValueLength bytes.
struct KeyValue {
    std::string value;
    bool cut = false; // longer than what is kept
    int64_t line = 0;
    int64_t valueAt = 0; // the position of the value's first byte in the script
};
inline constexpr size_t keptValueLength = 256;

struct Script {
    std::optional<KeyValue> firmware;
    std::optional<KeyValue> description;
    std::optional<KeyValue> applyTo;
    std::vector<PatchLine> lines; // in the order of the script
    int64_t lineCount = 0;
    int64_t size = 0; // bytes
    uint32_t crc32 = 0; // of all its bytes, a byte order mark included
};

// Where a script's bytes are read from: fills `into` from position `at` and
// returns how many bytes it gave (fewer only at the end).
using Source = std::function<size_t(int64_t at, std::span<uint8_t> into)>;
Source sourceOf(const InputFile& file);
Source sourceOf(std::span<const uint8_t> bytes);

// Reads a script. Throws errors::script(name, ...) for a malformed one,
// and what the source throws for a script that cannot be read.
Script read(const Source& source, const std::string& name);

// The bytes of `line`, read again from `source`, in blocks of at most
// `block` bytes: `use(offsetInLine, bytes)`. Throws Error::fileChanged()
// when they are no longer those read (their CRC-32 differs), after the last
// block was read and before it is used: a caller that uses the blocks as
// they come must not act on them before the call returns.
inline constexpr size_t lineBlock = size_t(64) * 1024;
void bytesIn(const Source& source, const PatchLine& line,
    const std::function<void(int64_t offsetInLine, std::span<const uint8_t> bytes)>& use);
// All of them: for lines the caller knows to be short, or to lie inside a file.
std::vector<uint8_t> bytesOf(const Source& source, const PatchLine& line);

} // namespace tw::fpa
