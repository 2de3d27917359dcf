#include "cli/style_digest.h"

#include "cg15/layout.h"

#include <zlib.h>

namespace cli
{

std::string bodyDigest(const tw::spcolour::Style& style)
{
    const tw::spcolour::Body body = style.body();
    return tw::cg15::hex(crc32(0, body.data(), uInt(body.size())), 8);
}

} // namespace cli
