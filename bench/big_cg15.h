#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

// A CG15 file of `size` bytes for the benchmarks, with its tables spread
// through it (through its first 16 MiB, as far as the header can point). It is streamed in blocks, so a bench's own
// memory does not grow with the file. With `namedStyles` the six name entries hold "Style1".."Style6" (six distinct
// style backups); else they are empty and the default names apply.
inline void writeBigCg15(const std::string& path, size_t size, bool namedStyles)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> block(1 << 16);
    for (size_t at = 0; at < size; at += block.size()) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char((at + i) * 131 + ((at + i) >> 12));
        out.write(block.data(), std::streamsize(std::min(block.size(), size - at)));
    }
    const auto put = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        out.seekp(std::streamoff(at));
        for (uint8_t b : bytes)
            out.put(char(b));
    };
    const auto pointer = [&](size_t at, size_t value) {
        put(at, { uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value) });
    };
    // The header's pointers have three bytes: in a file past 16 MiB the
    // tables lie within its first 16 MiB, and the rest is bytes to copy.
    const size_t spread = std::min(size, size_t(1) << 24);
    const size_t styles = spread / 4, names = spread / 2, blank = spread - spread / 8;
    put(9, { 0 });
    put(42, { 0, 200 });
    put(201, { 'd', 'r', 'm' });
    pointer(93, styles - 192);
    pointer(113, names);
    pointer(149, blank - 12);
    for (size_t k = 0; k < 6; ++k) {
        if (namedStyles)
            put(names + 32 * k, { 'S', 't', 'y', 'l', 'e', uint8_t('1' + k), 0 });
        else
            put(names + 32 * k, { 0 }); // default style names
    }
}
