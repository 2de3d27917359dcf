#include "fileio/error.h"
#include "spcolour/spcolour.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace tw;
using fixtures::Bytes;

namespace
{

struct StyleCase {
    // Becomes the suffix of the test's name, so it must be unique and hold only letters and
    // digits.
    const char* name;
    Bytes file;
    bool signatureOk;
    std::string styleName;
};

// Changes its own copy; at must lie inside b. Offset 9 + 2 * 4 = 17 is the fifth character of
// "Rosewood", so a zero there leaves "Rose".
Bytes withByte(Bytes b, size_t at, uint8_t value)
{
    b[at] = value;
    return b;
}

std::vector<StyleCase> styleCases()
{
    Bytes evenJunk = fixtures::spColour("Calm");
    for (size_t at = 10; at <= 50; at += 2)
        evenJunk[at] = 0xA5;
    return {
        { "valid", fixtures::spColour("Ocean"), true, "Ocean" },
        { "lowerCaseSignature", fixtures::spColour("Ocean", 0, 304, "sch"), false, "Ocean" },
        { "longerFile", fixtures::spColour("Ocean", 0, 4000), true, "Ocean" },
        { "emptyName", fixtures::spColour(""), true, "" },
        { "twentyOneCharacters", fixtures::spColour("ABCDEFGHIJKLMNOPQRSTU"), true, "ABCDEFGHIJKLMNOPQRSTU" },
        { "zeroInTheMiddle", withByte(fixtures::spColour("Rosewood"), 9 + 2 * 4, 0), true, "Rose" },
        { "junkInEvenBytes", evenJunk, true, "Calm" },
        { "highBytes", fixtures::spColour("\xC4\xE9\xFF"), true, "\xC4\xE9\xFF" },
        { "ampersand", fixtures::spColour("Black & Gold"), true, "Black & Gold" },
    };
}

class SpColourRead : public testing::TestWithParam<StyleCase>
{
};

TEST_P(SpColourRead, SignatureNameAndSlotData)
{
    const StyleCase& c = GetParam();
    fixtures::TempDir dir;
    const spcolour::Style style = spcolour::readStyle(InputFile::open(dir.write("s.sch", c.file)));
    EXPECT_EQ(style.signatureOk, c.signatureOk);
    EXPECT_EQ(style.name, c.styleName);
    EXPECT_TRUE(std::equal(style.slotData.begin(), style.slotData.end(), c.file.begin() + 51));
    EXPECT_EQ(style.body(), fixtures::bodyOf(c.file));
}

INSTANTIATE_TEST_SUITE_P(
    Table, SpColourRead, testing::ValuesIn(styleCases()), [](const auto& testCase) { return testCase.param.name; });

TEST(SpColourRead, FewerThan304BytesIsAReadError)
{
    fixtures::TempDir dir;
    const std::string path = dir.write("short.sch", fixtures::spColour("Short", 0, 303));
    EXPECT_THROW(
        {
            try {
                spcolour::readStyle(InputFile::open(path));
            } catch (const Error& e) {
                EXPECT_EQ(fixtures::windowText(e), "Stream read error");
                throw;
            }
        },
        Error);
}

TEST(StyleBackup, BytesOfMotoAndReadBack)
{
    spcolour::Body body {};
    for (size_t i = 0; i < body.size(); ++i)
        body[i] = uint8_t(i);
    const auto backup = spcolour::styleBackup(cg15::textFieldOf("Moto"), body);

    const Bytes head { 0x00, 0x53, 0x00, 0x43, 0x00, 0x48, 0x00, 0x00, 0x00, 0x4D, 0x00, 0x6F, 0x00, 0x74, 0x00, 0x6F,
        0x00 };
    EXPECT_TRUE(std::equal(head.begin(), head.end(), backup.begin()));
    for (size_t at = 17; at <= 50; ++at)
        EXPECT_EQ(backup[at], 0) << at;
    EXPECT_EQ(backup[51], 0x3F);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), backup.begin() + 52));

    fixtures::TempDir dir;
    const spcolour::Style back
        = spcolour::readStyle(InputFile::open(dir.write("Moto.sch", Bytes(backup.begin(), backup.end()))));
    EXPECT_TRUE(back.signatureOk);
    EXPECT_EQ(back.name, "Moto");
    EXPECT_EQ(back.body(), body);
}

TEST(StyleBackup, KeepsAllTwentyOneNameBytes)
{
    cg15::Text21 name = cg15::textFieldOf("Ab");
    name[5] = 0x77; // junk after the first zero of a stored name
    const auto backup = spcolour::styleBackup(name, spcolour::Body {});
    EXPECT_EQ(backup[9 + 2 * 5], 0x77);
    EXPECT_EQ(spcolour::styleNameOf(backup), "Ab");
}

TEST(StyleBackup, FileNameStaysInTheCurrentDirectory)
{
    EXPECT_EQ(spcolour::styleBackupFileName(cg15::textFieldOf("Moto")), "Moto.sch");
    try {
        spcolour::styleBackupFileName(cg15::textFieldOf("../../etc/x"));
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(fixtures::windowText(e), "Unable to create file \"../../etc/x.sch\"");
    }
}

} // namespace
