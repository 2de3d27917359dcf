#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// CRC-32 and SHA-256 in the project's own code, for the page's WebAssembly
// build, where no packaged library reaches: the page gives the same figures
// as the command line. The native builds sum through libraries that use
// the processor's own instructions (library_sums.h); a test holds the two
// to the same figures. Use checksum.h, which picks one.
namespace tw::checksum::own
{

class Crc32
{
public:
    void add(std::span<const uint8_t> bytes);
    uint32_t value() const { return ~state_; }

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

private:
    void compress(const uint8_t* block);
    std::array<uint32_t, 8> h_ {};
    std::array<uint8_t, 64> pending_ {};
    size_t pendingSize_ = 0;
    uint64_t total_ = 0;
};

} // namespace tw::checksum::own
