/*
 * Does the arithmetic on CG15 pointers and regions, and converts fixed-width text fields and
 * hexadecimal numbers. The layout test works in two stages: the regions must first follow one
 * another inside the file, and then none may touch a span that a load reads. Those spans combine
 * fixed header positions with the marker and firmware name offsets of the particular file.
 */
#include "cg15/layout.h"

#include "fileio/error.h"

#include <algorithm>

namespace tw::cg15
{

std::string textOf(const Text21& field)
{
    return { field.begin(), std::find(field.begin(), field.end(), uint8_t { 0 }) };
}

Text21 textFieldOf(const std::string& text)
{
    Text21 field {};
    // At most 20 characters are copied, so the zeroed last byte survives and longer text is cut.
    std::copy_n(text.begin(), std::min<size_t>(text.size(), field.size() - 1), field.begin());
    return field;
}

std::string hex(uint64_t value, int minDigits)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // The loop runs at least once, so that zero gives "0" and not an empty string.
    do {
        out.insert(out.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (int(out.size()) < minDigits)
        out.insert(0, size_t(minDigits) - out.size(), '0');
    return out;
}

int32_t decodePointer(uint8_t baseByte, const std::array<uint8_t, 3>& bytes)
{
    if (bytes[0] < baseByte) {
        // The number the pointer spells: "$", the top difference as a 32-bit
        // two's complement, then the two low bytes.
        const auto top = uint32_t(int32_t(bytes[0]) - int32_t(baseByte));
        // With base byte 0x10, the bytes 0F 02 03 have a top difference of -1 and are reported as
        // "$FFFFFFFF0203".
        throw Error::invalidInteger("$" + hex(top, 8) + hex(bytes[1], 2) + hex(bytes[2], 2));
    }
    return (int32_t(bytes[0]) - baseByte) * 65536 + bytes[1] * 256 + bytes[2];
}

bool layoutIsOrdered(const Offsets& o, int64_t fileSize)
{
    // Widening to 64 bits before adding keeps a large offset from overflowing. Regions may touch:
    // a style table at 1000 ends at 2584, where the name table may start, and its region ends at
    // 3032, where the Blank Screen byte may lie if the file has at least 3033 bytes.
    return int64_t(o.styleTableOffset) + styleTableLength <= o.nameTableOffset
        && int64_t(o.nameTableOffset) + nameTableRegionLength <= o.blankScreenOffset && o.blankScreenOffset < fileSize;
}

std::array<LoadedSpan, loadedSpanCount> loadedSpansOf(const Layout& l)
{
    using enum LoadedField;
    return { {
        { Header, baseByteOffset, 1 },
        { Header, firmwareNamePointerOffset, 2 },
        { Header, markerPointerOffset, 2 },
        { Header, styleTablePointerOffset, 3 },
        { Header, nameTablePointerOffset, 3 },
        { Header, blankScreenPointerOffset, 3 },
        { Marker, l.markerOffset, int64_t(drmMarker.size()) },
        { FirmwareName, l.firmwareNameOffset, firmwareNameLength },
    } };
}

const LoadedSpan* loadedSpanUnder(const std::array<LoadedSpan, loadedSpanCount>& spans, int64_t from, int64_t length)
{
    for (const LoadedSpan& s : spans) {
        // Both ranges exclude their end, so a three-byte span at 100 is hit by a range starting at
        // 102 but not by one starting at 103.
        if (from < s.from + s.length && s.from < from + length)
            return &s;
    }
    return nullptr;
}

bool layoutIsSafe(const Layout& l)
{
    if (!layoutIsOrdered(l.offsets, l.fileSize))
        return false;
    const auto spans = loadedSpansOf(l);
    return loadedSpanUnder(spans, l.offsets.styleTableOffset, styleTableLength) == nullptr
        && loadedSpanUnder(spans, l.offsets.nameTableOffset, nameTableRegionLength) == nullptr
        && loadedSpanUnder(spans, l.offsets.blankScreenOffset, 1) == nullptr;
}

} // namespace tw::cg15
