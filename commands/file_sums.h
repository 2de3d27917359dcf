#pragma once

// The checksums `info` shows: the SHA-256 of a whole file, and the CRC-32 of
// each style body of a CG15 file (the figure a SpColour file's body gives,
// so the two can be matched at a glance).

#include "commands/commands.h"

#include <array>
#include <string>

namespace tw::commands
{

// What tells a file's bytes apart from any other's: its size, CRC-32 (eight
// upper-case digits) and SHA-256 (64 lower-case digits, as sha256sum prints
// them), summed in one pass with a buffer of fixed size. Throws Failure when
// it cannot be read.
struct FileSums {
    int64_t size = 0;
    std::string crc32;
    std::string sha256;
};
FileSums sumsOfFile(const std::string& path);

// The SHA-256 of every byte of the file at `path`, read in one pass with a
// buffer of fixed size: 64 lower-case digits, as sha256sum prints them.
// Throws Failure when it cannot be read.
std::string sha256OfFile(const std::string& path);

// The CRC-32 of each slot's style body, eight upper-case digits; slot k at
// [k - 1]. Empty for a body that does not lie wholly inside the file (a
// layout no patch takes), so such a file can still be described.
std::array<std::string, cg15::slotCount> bodyCrc32s(const Cg15File& cg15);

// The CRC-32 of a style body.
std::string bodyCrc32(std::span<const uint8_t> body);

} // namespace tw::commands
