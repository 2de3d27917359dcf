/*
 * Formats checksums as hexadecimal text and computes both sums of one buffer.
 */
#include "checksum/checksum.h"

#include <cstdio>

namespace tw::checksum
{

std::string crc32Hex(uint32_t value)
{
    // Eight digits and the terminating zero fill this exactly.
    char text[9];
    std::snprintf(text, sizeof text, "%08X", unsigned(value));
    return text;
}

std::string sha256Hex(const std::array<uint8_t, 32>& digest)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(digest.size() * 2);
    for (uint8_t b : digest) {
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

Sums of(std::span<const uint8_t> bytes)
{
    Crc32 crc;
    crc.add(bytes);
    Sha256 sha;
    sha.add(bytes);
    // Taking the SHA-256 text finishes that object, so it must follow every add.
    return { crc.value(), crc.hex(), sha.hex() };
}

} // namespace tw::checksum
