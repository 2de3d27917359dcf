#pragma once

// Small builders of the files the program reads, made by the tests
// themselves. Bytes the program must keep are filled with a pattern, so a
// test sees at once when a byte outside a planned region changed.
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fixtures
{

using Bytes = std::vector<uint8_t>;

// The pattern byte at `offset`: never zero, differs from its neighbours.
uint8_t patternByte(size_t offset);

struct Cg15Shape {
    uint8_t baseByte = 0x10;
    uint16_t markerPointer = 200; // marker at +1
    uint16_t firmwareNamePointer = 300; // name at +4
    std::string firmwareName = "tw_test_01";
    int32_t styleTableOffset = 1024;
    int32_t nameTableOffset = 2708;
    int32_t blankScreenOffset = 3206;
    size_t size = 4096;
    std::string marker = "drm";
    std::array<uint16_t, 6> stringIds { 0x01A3, 0x000F, 0x1234, 0xBEEF, 0x0000, 0xFFFF };
    std::array<std::string, 6> names {}; // empty: an empty entry with junk after byte 0
};

// A CG15 file: pattern bytes with the header pointers, marker, firmware
// name, string IDs and name entries of `shape` written in.
Bytes cg15(const Cg15Shape& shape = {});

// Writes a 3-byte pointer for `value` against the base byte.
void putPointer(Bytes& file, size_t at, uint8_t baseByte, int32_t value);

// A SpColour file: signature "SCH", `name` in the name cells, the body
// filled with `bodyByte` (or the pattern when bodyByte is 0).
Bytes spColour(const std::string& name, uint8_t bodyByte = 0, size_t size = 304, const char* signature = "SCH");

// A MultiFont data file: signature bytes at 0, 5, 9 and the 224 data bytes
// at 16 (data byte i is `first + i`).
Bytes multiFont(uint8_t first = 0x40, size_t size = 240, const char* signature = "MFD");

std::array<uint8_t, 252> bodyOf(const Bytes& spColourFile);

// A compiled catalog (.mo) as msgfmt lays one out, little-endian, its
// entries sorted by original. An original "one\0many" is a plural text, a
// translation "f0\0f1\0f2" its forms; "ctx\x04english" a text in a
// context; the entry with an empty original is the header.
std::string moCatalog(std::vector<std::pair<std::string, std::string>> entries);

} // namespace fixtures
