#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Checksums that tell files apart at a glance and identify the bytes a user
// is about to flash: CRC-32 (the one modders' tools show, as zlib computes
// it) and SHA-256 (FIPS 180-4). Both take the bytes in pieces, so a file of
// any size is summed in one streaming pass. The build picks who sums: zlib
// and Nettle in the native builds, the project's own code in the page's
// WebAssembly build (TINTWRIGHT_OWN_CHECKSUMS), which no packaged library
// reaches; both give the same figures.
#if defined(TINTWRIGHT_OWN_CHECKSUMS)
#include "checksum/own_sums.h"
#else
#include "checksum/library_sums.h"
#endif

namespace tw::checksum
{

#if defined(TINTWRIGHT_OWN_CHECKSUMS)
namespace chosen = own;
#else
namespace chosen = library;
#endif

// Eight upper-case digits, and 64 lower-case ones as sha256sum prints them.
std::string crc32Hex(uint32_t value);
std::string sha256Hex(const std::array<uint8_t, 32>& digest);

class Crc32 : public chosen::Crc32
{
public:
    std::string hex() const { return crc32Hex(value()); }
};

class Sha256 : public chosen::Sha256
{
public:
    std::string hex() { return sha256Hex(digest()); }
};

// Both of a run of bytes at once.
struct Sums {
    uint32_t crc32 = 0;
    std::string crc32Hex;
    std::string sha256Hex;
};
Sums of(std::span<const uint8_t> bytes);

} // namespace tw::checksum
