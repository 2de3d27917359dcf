#include "cg15/cg15_file.h"
#include "fileio/error.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace tw;
using fixtures::Bytes;

namespace
{

struct PointerCase {
    const char* name;
    uint8_t base;
    std::array<uint8_t, 3> bytes;
    int32_t value; // -1: invalid
    const char* error;
};

class PointerDecoding : public testing::TestWithParam<PointerCase>
{
};

TEST_P(PointerDecoding, DecodesOrNamesTheInvalidNumber)
{
    const PointerCase& c = GetParam();
    if (c.value >= 0) {
        EXPECT_EQ(cg15::decodePointer(c.base, c.bytes), c.value);
    } else {
        try {
            cg15::decodePointer(c.base, c.bytes);
            FAIL() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(fixtures::windowText(e), c.error);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PointerDecoding,
    testing::Values(PointerCase { "styleTableExample", 0x10, { 0x10, 0x12, 0x34 }, 0x1234, nullptr },
        PointerCase { "nameTableExample", 0x10, { 0x10, 0x1A, 0x00 }, 6656, nullptr },
        PointerCase { "blankScreenExample", 0x10, { 0x10, 0x20, 0x00 }, 8192, nullptr },
        PointerCase { "topAboveBase", 0x10, { 0x12, 0x00, 0x40 }, 2 * 65536 + 64, nullptr },
        PointerCase { "baseZeroIsPlain24Bit", 0x00, { 0xFF, 0xFF, 0xFF }, 16777215, nullptr },
        PointerCase { "topEqualsBase", 0x7F, { 0x7F, 0xFF, 0xFE }, 65534, nullptr },
        PointerCase { "topBelowBase", 0x10, { 0x0F, 0x12, 0x34 }, -1, "\"$FFFFFFFF1234\" is an invalid integer" },
        PointerCase { "farBelowBase", 0xFF, { 0x00, 0x00, 0x0A }, -1, "\"$FFFFFF01000A\" is an invalid integer" }),
    [](const auto& testCase) { return testCase.param.name; });

// Loads `bytes` through the file layer, as the load command does.
struct Loaded {
    cg15::MarkerCheck marker;
    cg15::Contents contents;
};
Loaded load(const fixtures::TempDir& dir, const Bytes& bytes)
{
    const InputFile file = InputFile::open(dir.write("fw.smg", bytes));
    Loaded l { cg15::checkMarker(file), {} };
    if (l.marker.present())
        l.contents = cg15::readContents(file);
    return l;
}

TEST(Cg15Load, ReadsOffsetsStringIdsAndDefaultNames)
{
    fixtures::TempDir dir;
    const Loaded l = load(dir, fixtures::cg15());
    ASSERT_TRUE(l.marker.present());
    EXPECT_EQ(l.contents.offsets.styleTableOffset, 1024);
    EXPECT_EQ(l.contents.offsets.nameTableOffset, 2708);
    EXPECT_EQ(l.contents.offsets.blankScreenOffset, 3206);
    EXPECT_EQ(cg15::textOf(l.contents.firmwareName), "tw_test_01");
    const std::array<std::string, 6> ids { "01A3", "000F", "1234", "BEEF", "0000", "FFFF" };
    EXPECT_EQ(l.contents.stringId, ids);
    EXPECT_FALSE(l.contents.namesStored);
    for (size_t k = 0; k < 6; ++k) {
        // The entry's junk after byte 0 gives way to the default name and zeros.
        EXPECT_EQ(l.contents.styleName[k], cg15::textFieldOf(cg15::defaultStyleNames[k]));
    }
}

TEST(Cg15Load, StoredNamesAndFullWidthFields)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.firmwareName = "ABCDEFGHIJKLMNOPQRS"; // 19 bytes, no zero among them
    shape.names[3] = "Twenty_Characters_Ok"; // 20 bytes
    shape.names[5] = "Sun";
    Bytes bytes = fixtures::cg15(shape);
    bytes[size_t(shape.nameTableOffset) + 3 * 32 + 20] = 'Z'; // byte 20 of the entry is never read
    const Loaded l = load(dir, bytes);
    EXPECT_EQ(cg15::textOf(l.contents.firmwareName), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(l.contents.firmwareName[19], 0);
    EXPECT_EQ(l.contents.firmwareName[20], 0);
    EXPECT_TRUE(l.contents.namesStored);
    EXPECT_EQ(cg15::textOf(l.contents.styleName[3]), "Twenty_Characters_Ok");
    EXPECT_EQ(l.contents.styleName[3][20], 0);
    EXPECT_EQ(cg15::textOf(l.contents.styleName[5]), "Sun");
    EXPECT_EQ(cg15::textOf(l.contents.styleName[0]), "Moto");
    EXPECT_EQ((std::array<bool, 6> { false, false, false, true, false, true }), l.contents.nameStored);
}

TEST(Cg15Load, StoredNameKeepsItsBytesAfterTheFirstZero)
{
    // The whole 20 bytes are kept: a style backup writes them as they are.
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names[0] = "Ab";
    Bytes bytes = fixtures::cg15(shape);
    bytes[size_t(shape.nameTableOffset) + 5] = 0x77;
    const Loaded l = load(dir, bytes);
    EXPECT_EQ(cg15::textOf(l.contents.styleName[0]), "Ab");
    EXPECT_EQ(l.contents.styleName[0][5], 0x77);
}

TEST(Cg15Load, MarkerCases)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape upper;
    upper.marker = "DRM";
    EXPECT_FALSE(load(dir, fixtures::cg15(upper)).marker.present());
    fixtures::Cg15Shape mixed;
    mixed.marker = "dRm";
    EXPECT_FALSE(load(dir, fixtures::cg15(mixed)).marker.present());

    // Marker pointer 0xFFFF puts the marker at 65536.
    fixtures::Cg15Shape far;
    far.markerPointer = 0xFFFF;
    // The marker lies one byte after its pointer value, at 0xFFFF + 1 = 65536, so 65540 bytes
    // leave room for its three letters.
    far.size = 65540;
    const Loaded l = load(dir, fixtures::cg15(far));
    EXPECT_EQ(l.marker.offset, 65536);
    EXPECT_TRUE(l.marker.present());
}

TEST(Cg15Load, ShortFilesFailWithReadError)
{
    fixtures::TempDir dir;
    const auto expectReadError = [&](const Bytes& bytes) {
        try {
            load(dir, bytes);
            ADD_FAILURE() << "loaded a file of " << bytes.size() << " bytes";
        } catch (const Error& e) {
            EXPECT_EQ(fixtures::windowText(e), "Stream read error");
        }
    };
    Bytes forty = fixtures::cg15();
    forty.resize(40);
    expectReadError(forty);
    fixtures::Cg15Shape shortNames;
    shortNames.size = size_t(shortNames.nameTableOffset) + 5 * 32 + 10; // last name entry cut
    expectReadError(fixtures::cg15(shortNames));
}

TEST(Cg15Load, InvalidPointerStopsTheLoad)
{
    fixtures::TempDir dir;
    Bytes bytes = fixtures::cg15();
    bytes[113] = 0x0F; // name table pointer below the base byte 0x10
    bytes[114] = 0x12;
    bytes[115] = 0x34;
    try {
        load(dir, bytes);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(fixtures::windowText(e), "\"$FFFFFFFF1234\" is an invalid integer");
    }
}

TEST(Cg15Layout, OrderOfTheRegions)
{
    const cg15::Offsets ok { 1024, 1024 + 1584, 1024 + 1584 + 448 };
    EXPECT_TRUE(cg15::layoutIsOrdered(ok, ok.blankScreenOffset + 1)); // Blank Screen byte last, no gaps
    EXPECT_FALSE(cg15::layoutIsOrdered(ok, ok.blankScreenOffset)); // Blank Screen byte past the end
    EXPECT_FALSE(cg15::layoutIsOrdered({ 1024, 1024 + 1583, 4000 }, 8000));
    EXPECT_FALSE(cg15::layoutIsOrdered({ 1024, 3000, 3000 + 447 }, 8000));
}

} // namespace
