/*
 * Reads a CG15 file by following pointers in its header to absolute offsets and loading the fields
 * there. Two-byte pointers are used as they stand plus a fixed distance, while three-byte ones are
 * decoded against the base byte and then adjusted. The marker test and the full load share one way
 * of finding the marker, so they agree on its place. The full load records that place but does not
 * compare the bytes, which is left to checkMarker.
 */
#include "cg15/cg15_file.h"

#include <algorithm>

namespace tw::cg15
{
namespace
{

uint16_t readBigEndian16(const InputFile& file, int64_t offset)
{
    std::array<uint8_t, 2> b {};
    file.readAt(offset, b);
    return uint16_t(b[0] << 8 | b[1]);
}

// With base byte 0x10, the bytes 12 03 04 decode to 2 * 65536 + 3 * 256 + 4 = 131844; an
// adjustment of 12 makes that 131856.
int32_t readPointer(const InputFile& file, uint8_t baseByte, int64_t offset, int32_t adjustment)
{
    std::array<uint8_t, 3> b {};
    file.readAt(offset, b);
    return decodePointer(baseByte, b) + adjustment;
}

int64_t markerOffsetIn(const InputFile& file)
{
    return readBigEndian16(file, markerPointerOffset) + markerDistance;
}

} // namespace

int64_t lengthToHoldMarker(const InputFile& file)
{
    constexpr int64_t pointerEnd = markerPointerOffset + 2;
    // The pointer fills bytes 42 and 43, so it can be read only from a size of 44 on. A pointer
    // value of 1000 then gives 1001 + 3 = 1004.
    if (file.size() < pointerEnd)
        return pointerEnd;
    return markerOffsetIn(file) + int64_t(drmMarker.size());
}

MarkerCheck checkMarker(const InputFile& file)
{
    MarkerCheck check;
    check.offset = markerOffsetIn(file);
    file.readAt(check.offset, check.found);
    return check;
}

Contents readContents(const InputFile& file)
{
    Contents c;
    const int64_t firmwareNameAt = readBigEndian16(file, firmwareNamePointerOffset) + firmwareNameDistance;
    c.firmwareNameOffset = firmwareNameAt;
    c.markerOffset = markerOffsetIn(file);
    file.readAt(firmwareNameAt, std::span(c.firmwareName).first(firmwareNameLength));
    // A name of 19 non-zero bytes stays ended by the two zero bytes after it.
    std::fill(c.firmwareName.begin() + firmwareNameLength, c.firmwareName.end(), uint8_t { 0 });

    std::array<uint8_t, 1> base {};
    // The base byte has to be read first, since the three pointers below are decoded against it.
    file.readAt(baseByteOffset, base);
    c.offsets.styleTableOffset = readPointer(file, base[0], styleTablePointerOffset, styleTableAdjustment);
    c.offsets.nameTableOffset = readPointer(file, base[0], nameTablePointerOffset, nameTableAdjustment);
    c.offsets.blankScreenOffset = readPointer(file, base[0], blankScreenPointerOffset, blankScreenAdjustment);

    for (int slot = 1; slot <= slotCount; ++slot) {
        const auto i = static_cast<size_t>(slot - 1); // slots count from 1
        c.stringId[i] = hex(readBigEndian16(file, styleRecordOf(c.offsets, slot) + stringIdInRecord), 4);
        Text21& name = c.styleName[i];
        // Reading 20 bytes into the zeroed 21-byte field leaves the last byte zero, so even a
        // full-length name stays ended.
        file.readAt(nameEntryOf(c.offsets, slot), std::span(name).first(storedNameReadLength));
        // A leading zero byte means no name is stored: the default then replaces the whole field,
        // whatever bytes followed the zero.
        c.nameStored[i] = name[0] != 0;
        if (c.nameStored[i])
            c.namesStored = true;
        else
            name = textFieldOf(defaultStyleNames[i]);
    }
    return c;
}

Layout layoutOf(const Contents& contents, int64_t fileSize)
{
    return { contents.offsets, contents.markerOffset, contents.firmwareNameOffset, fileSize };
}

} // namespace tw::cg15
