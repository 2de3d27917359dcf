#include "commands/number_text.h"

#include "cg15/layout.h"

#include <iterator>

namespace tw::commands::text
{
namespace
{

// `digits` of the count `n`, then its noun: `one` for exactly one, else `many`.
std::string withNoun(const std::string& digits, int64_t n, const char* one, const char* many)
{
    return digits + " " + (n == 1 ? one : many);
}

// Bytes below a KiB as they are, larger counts in the largest unit that
// keeps at least one whole, with one decimal.
std::string scaled(int64_t bytes)
{
    static constexpr const char* units[] = { "bytes", "KiB", "MiB", "GiB" };
    size_t unit = 0;
    int64_t divisor = 1;
    while (unit + 1 < std::size(units) && bytes / divisor >= 1024) {
        divisor *= 1024;
        ++unit;
    }
    if (unit == 0)
        return std::to_string(bytes) + " bytes";
    // Tenths, rounded half up, in whole numbers: no binary fraction to round.
    const int64_t tenths = bytes / divisor * 10 + (bytes % divisor * 10 + divisor / 2) / divisor;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + units[unit];
}

} // namespace

std::string offsetText(int64_t offset)
{
    return "0x" + cg15::hex(uint64_t(offset));
}

std::string grouped(int64_t n)
{
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += ',';
        out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
}

std::string counted(int64_t n, const char* one, const char* many)
{
    return withNoun(grouped(n), n, one, many);
}

std::string byteCountText(int64_t n, ByteForm form)
{
    switch (form) {
    case ByteForm::Plain:
        return withNoun(std::to_string(n), n, "byte", "bytes");
    case ByteForm::Grouped:
        return counted(n, "byte", "bytes");
    case ByteForm::Length:
        return grouped(n) + " bytes";
    case ByteForm::Scaled:
        break;
    }
    return scaled(n);
}

} // namespace tw::commands::text
