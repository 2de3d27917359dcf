#pragma once

// The small pieces every report's words are made of, so that an offset or
// a count reads the same in each.

#include <cstdint>
#include <string>

namespace tw::commands::text
{

// "0x1A2B": upper-case hexadecimal digits, at least two.
std::string offsetText(int64_t offset);
// "1 byte", "240 bytes".
std::string bytesText(int64_t count);

} // namespace tw::commands::text
