#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

// Checksums that tell files apart at a glance and identify the bytes a user
// is about to flash: CRC-32 (the one modders' tools show, as zlib computes
// it) and SHA-256 (FIPS 180-4). Written here rather than taken from a
// library because the page's WebAssembly build must give the very same
// figures and no packaged library reaches it. Both take the bytes in pieces,
// so a file of any size is summed in one streaming pass.
namespace tw::checksum
{

class Crc32
{
public:
    void add(std::span<const uint8_t> bytes);
    uint32_t value() const { return ~state_; }
    std::string hex() const; // eight upper-case digits

private:
    uint32_t state_ = 0xFFFFFFFFU;
};

class Sha256
{
public:
    Sha256();
    void add(std::span<const uint8_t> bytes);
    // The digest of everything added; the object is spent afterwards.
    std::array<uint8_t, 32> digest();
    std::string hex(); // 64 lower-case digits, as sha256sum prints them

private:
    void compress(const uint8_t* block);
    std::array<uint32_t, 8> h_ {};
    std::array<uint8_t, 64> pending_ {};
    size_t pendingSize_ = 0;
    uint64_t total_ = 0;
};

// Both of a run of bytes at once.
struct Sums {
    uint32_t crc32 = 0;
    std::string crc32Hex;
    std::string sha256Hex;
};
Sums of(std::span<const uint8_t> bytes);

} // namespace tw::checksum
