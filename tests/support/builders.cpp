#include "support/builders.h"

#include <algorithm>

namespace fixtures
{

uint8_t patternByte(size_t offset)
{
    // Gives 1 to 251. The offset / 251 term shifts each block, so offset 0 gives 1 and offset 251
    // gives 2.
    return uint8_t(1 + (offset * 37 + offset / 251) % 251);
}

void putPointer(Bytes& file, size_t at, uint8_t baseByte, int32_t value)
{
    // The base byte is added to the top byte alone: 2708 (0x0A94) against 0x10 becomes 10 0A 94.
    file[at] = uint8_t(baseByte + (value >> 16));
    file[at + 1] = uint8_t(value >> 8);
    file[at + 2] = uint8_t(value);
}

Bytes cg15(const Cg15Shape& s)
{
    Bytes f(s.size);
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = patternByte(i);
    f[9] = s.baseByte;
    f[38] = uint8_t(s.firmwareNamePointer >> 8);
    f[39] = uint8_t(s.firmwareNamePointer);
    f[42] = uint8_t(s.markerPointer >> 8);
    f[43] = uint8_t(s.markerPointer);
    putPointer(f, 93, s.baseByte, s.styleTableOffset - 192);
    putPointer(f, 113, s.baseByte, s.nameTableOffset);
    putPointer(f, 149, s.baseByte, s.blankScreenOffset - 12);
    std::copy(s.marker.begin(), s.marker.end(), f.begin() + s.markerPointer + 1);
    const size_t nameAt = s.firmwareNamePointer + 4u;
    std::fill_n(f.begin() + long(nameAt), 19, 0);
    std::copy_n(s.firmwareName.begin(), std::min<size_t>(s.firmwareName.size(), 19), f.begin() + long(nameAt));
    for (size_t k = 0; k < 6; ++k) {
        const size_t record = size_t(s.styleTableOffset) + 264 * k;
        f[record + 2] = uint8_t(s.stringIds[k] >> 8);
        f[record + 3] = uint8_t(s.stringIds[k]);
        const size_t entry = size_t(s.nameTableOffset) + 32 * k;
        if (s.names[k].empty()) {
            f[entry] = 0; // empty entry; the pattern after byte 0 is junk
        } else {
            std::fill_n(f.begin() + long(entry), 21, 0);
            std::copy_n(s.names[k].begin(), std::min<size_t>(s.names[k].size(), 21), f.begin() + long(entry));
        }
    }
    return f;
}

Bytes spColour(const std::string& name, uint8_t bodyByte, size_t size, const char* signature)
{
    Bytes f(std::max<size_t>(size, 304));
    for (size_t i = 0; i < f.size(); ++i)
        f[i] = patternByte(i * 7 + 3);
    f[1] = uint8_t(signature[0]);
    f[3] = uint8_t(signature[1]);
    f[5] = uint8_t(signature[2]);
    for (size_t cell = 0; cell < 21; ++cell)
        f[9 + 2 * cell] = cell < name.size() ? uint8_t(name[cell]) : 0;
    if (bodyByte != 0)
        std::fill(f.begin() + 52, f.begin() + 304, bodyByte);
    f.resize(size);
    return f;
}

Bytes multiFont(uint8_t first, size_t size, const char* signature)
{
    Bytes f(std::max<size_t>(size, 240), 0xEE);
    f[0] = uint8_t(signature[0]);
    f[5] = uint8_t(signature[1]);
    f[9] = uint8_t(signature[2]);
    for (size_t i = 0; i < 224; ++i)
        f[16 + i] = uint8_t(first + i);
    f.resize(size);
    return f;
}

std::array<uint8_t, 252> bodyOf(const Bytes& file)
{
    std::array<uint8_t, 252> body {};
    std::copy_n(file.begin() + 52, 252, body.begin());
    return body;
}

std::string moCatalog(std::vector<std::pair<std::string, std::string>> entries)
{
    std::sort(entries.begin(), entries.end());
    const auto count = uint32_t(entries.size());
    std::string out;
    const auto put = [&out](uint32_t word) {
        for (int i = 0; i < 4; ++i)
            out += char((word >> (8 * i)) & 0xFF);
    };
    const uint32_t originals = 28;
    const uint32_t translations = originals + count * 8;
    uint32_t at = translations + count * 8;
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> tables; // originals' then translations' (length, offset)
    for (int side = 0; side < 2; ++side) {
        for (const auto& entry : entries) {
            const std::string& text = side == 0 ? entry.first : entry.second;
            tables.emplace_back(uint32_t(text.size()), at + uint32_t(strings.size()));
            strings += text;
            strings += '\0';
        }
    }
    put(0x950412deU);
    put(0); // revision
    put(count);
    put(originals);
    put(translations);
    put(0); // no hash table
    put(at);
    for (const auto& [length, offset] : tables) {
        put(length);
        put(offset);
    }
    return out + strings;
}

} // namespace fixtures
