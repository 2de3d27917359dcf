#pragma once

#include <array>
#include <cstdint>
#include <nettle/sha2.h>
#include <span>

// CRC-32 by zlib and SHA-256 by Nettle, which picks the processor's SHA
// instructions where it has them: the native builds' sums. Use checksum.h,
// which picks these or the project's own code (own_sums.h).
namespace tw::checksum::library
{

class Crc32
{
public:
    void add(std::span<const uint8_t> bytes);
    uint32_t value() const { return uint32_t(value_); }

private:
    unsigned long value_ = 0;
};

class Sha256
{
public:
    Sha256();
    void add(std::span<const uint8_t> bytes);
    // The digest of everything added; the object is spent afterwards.
    std::array<uint8_t, 32> digest();

private:
    sha256_ctx context_ {};
};

} // namespace tw::checksum::library
