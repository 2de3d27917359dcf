#pragma once

// The plural rule of a catalog's header ("plural=(n%10==1 && n%100!=11 ?
// 0 : ...)"), a C expression of the count n, evaluated as gettext does.

#include <cstdint>
#include <optional>
#include <string_view>

namespace tw::words
{

// The index of the plural form for `n`, or nothing when `rule` is no
// expression of the kind gettext reads.
std::optional<uint64_t> pluralIndex(std::string_view rule, uint64_t n);

} // namespace tw::words
