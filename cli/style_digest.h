#pragma once

#include "spcolour/spcolour.h"

#include <string>

namespace cli
{

// The CRC-32 of a style body, eight hexadecimal digits: tells at a glance
// whether two SpColour files hold the same colours.
std::string bodyDigest(const tw::spcolour::Style& style);

} // namespace cli
