#pragma once

#include <array>
#include <cstdint>
#include <string>

// Where things lie in a CG15 file. Every offset a command uses is derived
// here; numbers of more than one byte are big-endian.
namespace tw::cg15
{

inline constexpr int slotCount = 6;

// Header fields.
inline constexpr int64_t baseByteOffset = 9;
inline constexpr int64_t firmwareNamePointerOffset = 38;
inline constexpr int64_t markerPointerOffset = 42;
inline constexpr int64_t styleTablePointerOffset = 93;
inline constexpr int64_t nameTablePointerOffset = 113;
inline constexpr int64_t blankScreenPointerOffset = 149;

// What each decoded pointer is adjusted by.
inline constexpr int32_t styleTableAdjustment = 192;
inline constexpr int32_t nameTableAdjustment = 0;
inline constexpr int32_t blankScreenAdjustment = 12;

// The marker and the firmware name lie this far after their pointer's value.
inline constexpr int64_t markerDistance = 1;
inline constexpr int64_t firmwareNameDistance = 4;
inline constexpr std::array<uint8_t, 3> drmMarker { 'd', 'r', 'm' };

// Text fields.
inline constexpr int firmwareNameLength = 19;
inline constexpr int textFieldLength = 21; // firmware name and style name arrays, last byte zero
inline constexpr int storedNameReadLength = 20;
inline constexpr int storedNameWriteLength = 21;

// Style table.
inline constexpr int32_t styleRecordLength = 264;
inline constexpr int32_t styleTableLength = styleRecordLength * slotCount; // 1584
inline constexpr int32_t stringIdInRecord = 2;
inline constexpr int32_t bodyInRecord = 8;
inline constexpr int32_t bodyLength = 252;
inline constexpr int32_t tailInRecord = bodyInRecord + bodyLength; // 260
inline constexpr int32_t tailLength = 4;

// Style name table and what follows it.
inline constexpr int32_t nameEntryLength = 32;
inline constexpr int32_t nameTableLength = nameEntryLength * slotCount; // 192
inline constexpr int32_t multiFontInNameTable = 224;
inline constexpr int32_t multiFontLength = 224;
inline constexpr int32_t nameTableRegionLength = multiFontInNameTable + multiFontLength; // 448

inline constexpr std::array<const char*, slotCount> defaultStyleNames { "Moto", "Silver", "Midnight", "Jade", "Tangy",
    "Solar" };

// A fixed-width text field of 8-bit characters, ended by its first zero byte.
using Text21 = std::array<uint8_t, textFieldLength>;

// The three table offsets a load derives from the header.
struct Offsets {
    int32_t styleTableOffset = 0;
    int32_t nameTableOffset = 0;
    int32_t blankScreenOffset = 0;
};

// Slots are numbered 1..6 as in the window.
inline int64_t styleRecordOf(const Offsets& o, int slot)
{
    return int64_t(o.styleTableOffset) + int64_t(styleRecordLength) * (slot - 1);
}
inline int64_t nameEntryOf(const Offsets& o, int slot)
{
    return int64_t(o.nameTableOffset) + int64_t(nameEntryLength) * (slot - 1);
}
inline int64_t multiFontAreaOf(const Offsets& o)
{
    return int64_t(o.nameTableOffset) + multiFontInNameTable;
}

// The text of a field: its bytes up to the first zero byte.
std::string textOf(const Text21& field);
Text21 textFieldOf(const std::string& text);

// Upper-case hexadecimal, at least `minDigits` digits.
std::string hex(uint64_t value, int minDigits = 2);

// Decodes the 3-byte pointer `bytes` against the base byte. A top byte below
// the base byte has no value: throws the invalid-integer error of the number
// the pointer would have spelled.
int32_t decodePointer(uint8_t baseByte, const std::array<uint8_t, 3>& bytes);

// Whether the regions lie in the order the patch relies on (style table,
// name table with its MultiFont area, Blank Screen byte inside the file).
bool layoutIsOrdered(const Offsets& o, int64_t fileSize);

// Where a load found everything it read: the three table offsets, the
// marker and the firmware name, and the size of the file.
struct Layout {
    Offsets offsets;
    int64_t markerOffset = 0;
    int64_t firmwareNameOffset = 0;
    int64_t fileSize = 0;
};

// The bytes a load reads to accept a file and to name it: a patch that wrote
// over one of them would leave a file that no longer loads, or loads as
// another.
enum class LoadedField { Header, Marker, FirmwareName };
struct LoadedSpan {
    LoadedField field;
    int64_t from;
    int64_t length;
};
inline constexpr size_t loadedSpanCount = 8;
std::array<LoadedSpan, loadedSpanCount> loadedSpansOf(const Layout& layout);

// Whether the span [from, from + length) holds a byte of one of `spans`:
// the first such span, if any.
const LoadedSpan* loadedSpanUnder(const std::array<LoadedSpan, loadedSpanCount>& spans, int64_t from, int64_t length);

// Whether every option could be chosen for the file: the regions lie in
// order inside the file (layoutIsOrdered), and none of them lies over a
// byte the load reads (loadedSpansOf). A patch itself asks less: only that
// the edits of the options chosen fit (patch/plan_fit.h).
bool layoutIsSafe(const Layout& layout);

} // namespace tw::cg15
