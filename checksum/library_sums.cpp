#include "checksum/library_sums.h"

#include <zlib.h>

namespace tw::checksum::library
{

void Crc32::add(std::span<const uint8_t> bytes)
{
    // An empty run may have no address; zlib takes a null one as a request
    // for its starting value.
    if (!bytes.empty())
        value_ = ::crc32_z(value_, bytes.data(), bytes.size());
}

Sha256::Sha256()
{
    ::nettle_sha256_init(&context_);
}

void Sha256::add(std::span<const uint8_t> bytes)
{
    if (!bytes.empty())
        ::nettle_sha256_update(&context_, bytes.size(), bytes.data());
}

std::array<uint8_t, 32> Sha256::digest()
{
    std::array<uint8_t, 32> out {};
    ::nettle_sha256_digest(&context_, out.size(), out.data());
    return out;
}

} // namespace tw::checksum::library
