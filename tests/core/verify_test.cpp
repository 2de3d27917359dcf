// The one-pass comparison of a patched file with its original, and the
// styles taken out of a CG15 file.
#include "cg15/cg15_file.h"
#include "patch/extract.h"
#include "patch/verify.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

namespace
{

using namespace tw;
using fixtures::Bytes;

struct Pair {
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    Bytes original = fixtures::cg15(shape);

    patch::Comparison compare(const Bytes& patched) const
    {
        dir.write("a.smg", original);
        dir.write("b.smg", patched);
        const InputFile a = InputFile::open("a.smg");
        const InputFile b = InputFile::open("b.smg");
        return patch::compareFiles(a, b, cg15::readContents(a).offsets);
    }
};

std::vector<std::string> changedRegions(const patch::Comparison& c)
{
    std::vector<std::string> out;
    for (const patch::RegionBytes& r : c.regions) {
        if (r.changed())
            out.push_back(std::string(patch::describe(r.region.kind)) + " " + std::to_string(r.region.slot));
    }
    return out;
}

TEST(Compare, IdenticalFilesDifferNowhere)
{
    Pair p;
    const auto c = p.compare(p.original);
    EXPECT_TRUE(c.onlyPatchable());
    EXPECT_TRUE(changedRegions(c).empty());
    ASSERT_EQ(c.regions.size(), 20u); // the widest plan
    EXPECT_EQ(c.regions[0].before, Bytes(p.original.begin() + 1032, p.original.begin() + 1032 + 252));
}

// A byte flipped inside a region is the patch's business; one right beside
// a region is not: the string ID and head of a record, bytes 21..31 of a
// name entry, the 32 bytes after the entries, the bytes around the
// MultiFont area and the Blank Screen byte.
TEST(Compare, EveryRegionEdgeIsExact)
{
    Pair p;
    const int64_t S = p.shape.styleTableOffset, N = p.shape.nameTableOffset, B = p.shape.blankScreenOffset;
    struct Case {
        int64_t offset;
        const char* region; // "" for outside
    } cases[] = {
        { S + 7, "" },
        { S + 8, "style body 1" },
        { S + 259, "style body 1" },
        { S + 260, "style tail 1" },
        { S + 263, "style tail 1" },
        { S + 264 + 2, "" },
        { S + 5 * 264 + 263, "style tail 6" },
        { S + 6 * 264, "" },
        { N - 1, "" },
        { N, "style name 1" },
        { N + 20, "style name 1" },
        { N + 21, "" },
        { N + 31, "" },
        { N + 5 * 32 + 20, "style name 6" },
        { N + 192, "" },
        { N + 223, "" },
        { N + 224, "MultiFont 0" },
        { N + 447, "MultiFont 0" },
        { N + 448, "" },
        { B - 1, "" },
        { B, "Blank Screen 0" },
        { B + 1, "" },
        { 0, "" },
        { int64_t(p.original.size()) - 1, "" },
    };
    for (const Case& c : cases) {
        Bytes patched = p.original;
        patched[size_t(c.offset)] ^= 0xFF;
        const auto got = p.compare(patched);
        if (*c.region == '\0') {
            EXPECT_EQ(got.outsideBytes, 1) << c.offset;
            ASSERT_EQ(got.outsideRuns.size(), 1u) << c.offset;
            EXPECT_EQ(got.outsideRuns[0].offset, c.offset);
            EXPECT_TRUE(changedRegions(got).empty()) << c.offset;
        } else {
            EXPECT_TRUE(got.onlyPatchable()) << c.offset;
            EXPECT_EQ(changedRegions(got), std::vector<std::string> { c.region }) << c.offset;
        }
    }
}

TEST(Compare, ALengthChangeIsCaughtAndTheRegionsStillRead)
{
    Pair p;
    Bytes shorter(p.original.begin(), p.original.end() - 1);
    auto c = p.compare(shorter);
    EXPECT_TRUE(c.sizesDiffer());
    EXPECT_FALSE(c.onlyPatchable());
    EXPECT_EQ(c.outsideBytes, 0);
    EXPECT_TRUE(changedRegions(c).empty());

    // Cut inside the MultiFont area: the area holds what each file has.
    Bytes cut(p.original.begin(), p.original.begin() + p.shape.nameTableOffset + 300);
    c = p.compare(cut);
    EXPECT_EQ(changedRegions(c), (std::vector<std::string> { "MultiFont 0", "Blank Screen 0" }));
    EXPECT_EQ(c.regions[18].before.size(), 224u);
    EXPECT_EQ(c.regions[18].after.size(), 76u);

    Bytes longer = p.original;
    longer.push_back(0);
    c = p.compare(longer);
    EXPECT_TRUE(c.sizesDiffer());
    EXPECT_EQ(c.sizeAfter, c.sizeBefore + 1);
}

// Runs are located exactly across the pass's blocks; past the first few
// they are counted, not kept.
TEST(Compare, RunsAcrossBlocksAndManyRuns)
{
    Pair p;
    p.shape.size = 600 * 1024;
    p.original = fixtures::cg15(p.shape);
    Bytes patched = p.original;
    for (size_t i = 262142; i < 262147; ++i)
        patched[i] ^= 0x01;
    for (size_t k = 0; k < 100; ++k)
        patched[400000 + 2 * k] ^= 0x80;
    const auto c = p.compare(patched);
    EXPECT_EQ(c.outsideBytes, 105);
    EXPECT_EQ(c.outsideRunCount, 101);
    ASSERT_EQ(c.outsideRuns.size(), patch::runsKept);
    EXPECT_EQ(c.outsideRuns[0].offset, 262142);
    EXPECT_EQ(c.outsideRuns[0].length, 5);
    EXPECT_EQ(c.outsideRuns[1].offset, 400000);
    EXPECT_EQ(c.outsideRuns[31].offset, 400000 + 2 * 30);
}

TEST(Extract, TheStyleBackupOfTheSlot)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names[1] = "Deep Ocean";
    const Bytes file = fixtures::cg15(shape);
    dir.write("fw.smg", file);
    const InputFile in = InputFile::open("fw.smg");
    const cg15::Contents contents = cg15::readContents(in);
    const patch::ExtractedStyle stored = patch::extractStyle(in, contents, 2);
    const size_t body = size_t(shape.styleTableOffset) + 264 + 8;
    EXPECT_EQ(Bytes(stored.body.begin(), stored.body.end()),
        Bytes(file.begin() + long(body), file.begin() + long(body) + 252));
    EXPECT_EQ(stored.file, spcolour::styleBackup(contents.styleName[1], stored.body));
    EXPECT_EQ(cg15::textOf(stored.name), "Deep Ocean");
    // An empty entry gives the default name, as a load shows it.
    EXPECT_EQ(cg15::textOf(patch::extractStyle(in, contents, 6).name), "Solar");
}

} // namespace
