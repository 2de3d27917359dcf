#include "commands/number_text.h"

#include "cg15/layout.h"
#include "texts/catalog.h"

namespace tw::commands::text
{
namespace
{

// The digits of a count with its noun: `pattern` is the count's form, as
// words::trn chose it, with "%s" where the digits stand.
std::string withNoun(const std::string& digits, const char* pattern)
{
    return words::fill(pattern, { digits });
}

// A count of bytes: `digits` of `n` in its form. In English one byte is
// "1 bytes" here, as a file's length has always read.
std::string bytesAlways(const std::string& digits, int64_t n)
{
    // TRANSLATORS: a length in bytes; English keeps this one form for every count.
    return withNoun(digits, words::trn("%s bytes", "%s bytes", uint64_t(n < 0 ? -n : n)));
}

// Bytes below a KiB as they are, larger counts in the largest unit that
// keeps at least one whole, with one decimal.
std::string scaled(int64_t bytes)
{
    static constexpr int64_t unitCount = 4; // bytes, KiB, MiB, GiB
    int64_t unit = 0;
    int64_t divisor = 1;
    while (unit + 1 < unitCount && bytes / divisor >= 1024) {
        divisor *= 1024;
        ++unit;
    }
    if (unit == 0)
        return bytesAlways(std::to_string(bytes), bytes);
    // Tenths, rounded half up, in whole numbers: no binary fraction to round.
    const int64_t tenths = bytes / divisor * 10 + (bytes % divisor * 10 + divisor / 2) / divisor;
    // TRANSLATORS: the character between a number's whole part and its tenths ("576.1 MiB").
    const char* point = words::tr("decimal point", ".");
    const std::string number = std::to_string(tenths / 10) + point + std::to_string(tenths % 10);
    switch (unit) {
    case 1:
        // TRANSLATORS: %s is a number of kibibytes (1024 bytes), with one decimal.
        return words::fill(words::tr("%s KiB"), { number });
    case 2:
        // TRANSLATORS: %s is a number of mebibytes (1024 KiB), with one decimal.
        return words::fill(words::tr("%s MiB"), { number });
    default:
        break;
    }
    // TRANSLATORS: %s is a number of gibibytes (1024 MiB), with one decimal.
    return words::fill(words::tr("%s GiB"), { number });
}

} // namespace

std::string offsetText(int64_t offset)
{
    return "0x" + cg15::hex(uint64_t(offset));
}

std::string grouped(int64_t n)
{
    // TRANSLATORS: the mark between groups of three digits ("6,699"): "," in English, "." in German; it may be a
    // no-break space.
    const std::string separator = words::tr("thousands separator", ",");
    const std::string digits = std::to_string(n < 0 ? -n : n);
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return (n < 0 ? "-" : "") + out;
}

std::string counted(int64_t n, const char* pattern)
{
    return withNoun(grouped(n), pattern);
}

std::string byteCountText(int64_t n, ByteForm form)
{
    const auto count = uint64_t(n < 0 ? -n : n);
    switch (form) {
    case ByteForm::Plain:
        // TRANSLATORS: a count of bytes.
        return withNoun(std::to_string(n), words::trn("%s byte", "%s bytes", count));
    case ByteForm::Grouped:
        // TRANSLATORS: a count of bytes.
        return counted(n, words::trn("%s byte", "%s bytes", count));
    case ByteForm::Length:
        return bytesAlways(grouped(n), n);
    case ByteForm::Scaled:
        break;
    }
    return scaled(n);
}

} // namespace tw::commands::text
