#include "commands/number_text.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

using namespace tw::commands::text;

namespace
{

constexpr int64_t KiB = 1024;
constexpr int64_t MiB = KiB * KiB;
constexpr int64_t GiB = KiB * MiB;

TEST(NumberText, NumbersAreGroupedByThousands)
{
    const struct {
        int64_t n;
        const char* shown;
    } cases[] = { { 0, "0" }, { 999, "999" }, { 1000, "1,000" }, { 6699, "6,699" }, { 16777216, "16,777,216" },
        { -1234, "-1,234" } };
    for (const auto& c : cases)
        EXPECT_EQ(grouped(c.n), c.shown) << c.n;
}

// Each count in every form, at the edges of its rules: one byte (singular
// but in the length and scaled forms), the first group of thousands, the
// first of each unit and the count just below it.
TEST(NumberText, ByteCountsInEachForm)
{
    const struct {
        int64_t n;
        const char* plain;
        const char* grouped;
        const char* length;
        const char* scaled;
    } cases[] = {
        { 0, "0 bytes", "0 bytes", "0 bytes", "0 bytes" },
        { 1, "1 byte", "1 byte", "1 bytes", "1 bytes" },
        { 2, "2 bytes", "2 bytes", "2 bytes", "2 bytes" },
        { 999, "999 bytes", "999 bytes", "999 bytes", "999 bytes" },
        { 1000, "1000 bytes", "1,000 bytes", "1,000 bytes", "1000 bytes" },
        { 1023, "1023 bytes", "1,023 bytes", "1,023 bytes", "1023 bytes" },
        { 1024, "1024 bytes", "1,024 bytes", "1,024 bytes", "1.0 KiB" },
        { MiB - 1, "1048575 bytes", "1,048,575 bytes", "1,048,575 bytes", "1024.0 KiB" },
        { GiB, "1073741824 bytes", "1,073,741,824 bytes", "1,073,741,824 bytes", "1.0 GiB" },
        { std::numeric_limits<int64_t>::max(), "9223372036854775807 bytes", "9,223,372,036,854,775,807 bytes",
            "9,223,372,036,854,775,807 bytes", "8589934592.0 GiB" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(byteCountText(c.n, ByteForm::Plain), c.plain) << c.n;
        EXPECT_EQ(byteCountText(c.n, ByteForm::Grouped), c.grouped) << c.n;
        EXPECT_EQ(byteCountText(c.n, ByteForm::Length), c.length) << c.n;
        EXPECT_EQ(byteCountText(c.n, ByteForm::Scaled), c.scaled) << c.n;
    }
}

TEST(NumberText, ScaledSizesRoundToOneDecimal)
{
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {
        { 1280, "1.3 KiB" }, // 1.25: a half rounds up
        { 1331, "1.3 KiB" }, { 1024 * KiB - 1, "1024.0 KiB" }, // below one MiB: rounded, not carried to the next unit
        { 1536 * KiB, "1.5 MiB" }, { GiB + 1, "1.0 GiB" }, { 5 * GiB / 4, "1.3 GiB" },
        { 3000 * GiB, "3000.0 GiB" }, // no unit past GiB
    };
    for (const auto& c : cases)
        EXPECT_EQ(byteCountText(c.bytes, ByteForm::Scaled), c.text) << c.bytes;
}

} // namespace
