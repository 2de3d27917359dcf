/*
 * Runs a style's body through one CRC-32 and returns the checksum as hexadecimal text.
 */
#include "cli/style_digest.h"

#include "checksum/checksum.h"

namespace cli
{

std::string bodyDigest(const tw::spcolour::Style& style)
{
    const tw::spcolour::Body body = style.body();
    tw::checksum::Crc32 crc;
    crc.add(body);
    return crc.hex();
}

} // namespace cli
