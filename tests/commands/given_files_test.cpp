#include "commands/given_files.h"

#include <gtest/gtest.h>

using namespace tw::commands;

namespace
{

constexpr uint64_t KiB = 1024;
constexpr uint64_t MiB = KiB * KiB;

// An empty file goes to the load, which refuses it with the window's text;
// a size that rounds to the limit is told to the byte.
TEST(GivenFiles, TooBigFilesAreRefusedByNameInSizesThatDoNotContradict)
{
    EXPECT_EQ(sizeRefusal("empty.smg", 0), "");
    EXPECT_EQ(sizeRefusal("fw.smg", 1), "");
    EXPECT_EQ(sizeRefusal("fw.smg", largestGivenFile), "");
    EXPECT_EQ(sizeRefusal("big.smg", largestGivenFile + 1),
        "Cannot load \"big.smg\": it is too big (1,073,741,825 bytes); the page takes files of up to "
        "1,073,741,824 bytes.");
    EXPECT_EQ(sizeRefusal("big.smg", largestGivenFile + 103 * MiB),
        "Cannot load \"big.smg\": it is too big (1.1 GiB); the page takes files of up to 1.0 GiB.");
    EXPECT_EQ(sizeRefusal("Caf\xC3\xA9.smg", largestGivenFile + 103 * MiB),
        "Cannot load \"Caf\xC3\xA9.smg\": it is too big (1.1 GiB); the page takes files of up to 1.0 GiB.");
}

// Slashes become underscores, so a name cannot lead into a folder; blanks are kept, and an empty
// name becomes "file".
TEST(GivenFiles, PlacedUnderTheirOwnNameWithoutAFolder)
{
    EXPECT_EQ(placedName("fw.smg"), "fw.smg");
    EXPECT_EQ(placedName(" Moto .sch"), " Moto .sch");
    EXPECT_EQ(placedName("a/b/c.sch"), "a_b_c.sch");
    EXPECT_EQ(placedName("/"), "_");
    EXPECT_EQ(placedName(""), "file");
}

struct Drop {
    const char* name;
    std::vector<DroppedFile> files;
    // { false, 4 } is the row of slot 4, { true, 0 } the CG15 row, and {} a place off the rows.
    DropTarget target;
    std::array<bool, 6> slotLoaded;
    std::vector<std::pair<size_t, int>> loads; // file index, 0 (CG15) or slot
    std::vector<std::string> left;
};

TEST(GivenFiles, DroppedFilesGoWhereTheyBelong)
{
    const std::array<bool, 6> none {};
    const Drop cases[] = {
        { "one file on a slot loads there, whatever its name", { { "notes.txt" } }, { false, 4 }, none, { { 0, 4 } },
            {} },
        { "one file on the CG15 row loads as the firmware", { { "style.sch" } }, { true, 0 }, none, { { 0, 0 } }, {} },
        { "one file elsewhere goes by its extension", { { "fw.SMG" } }, {}, none, { { 0, 0 } }, {} },
        { "a folder dropped on a row is left", { { "styles", true } }, { false, 2 }, none, {},
            { "styles (a folder)" } },
        { "the CG15 file loads first, SpColour files fill the free slots in order",
            { { "a.sch" }, { "fw.smg" }, { "b.Sch" }, { "other.smg" }, { "notes.txt" }, { ".sch" } }, { false, 3 },
            { false, true, false, false, false, false }, { { 1, 0 }, { 0, 1 }, { 2, 3 } },
            { "other.smg (only one CG15 file is loaded at a time)",
                "notes.txt (not a CG15 file, *.smg, nor a SpColour file, *.sch)",
                ".sch (not a CG15 file, *.smg, nor a SpColour file, *.sch)" } },
        { "no free slot left", { { "a.sch" }, { "b.sch" } }, {}, { true, true, true, true, true, false }, { { 0, 6 } },
            { "b.sch (no empty slot left)" } },
    };
    for (const Drop& c : cases) {
        const DropPlan plan = planDrop(c.files, c.target, c.slotLoaded);
        std::vector<std::pair<size_t, int>> loads;
        for (const DropLoad& l : plan.loads)
            loads.emplace_back(l.file, l.slot);
        EXPECT_EQ(loads, c.loads) << c.name;
        EXPECT_EQ(plan.left, c.left) << c.name;
    }
}

TEST(GivenFiles, WhatThePageSaysOfADrop)
{
    const DropPlan plan = planDrop({ { "fw.smg" }, { "Ros\xC3\xA9.sch" } }, {}, {});
    ASSERT_EQ(plan.loads.size(), 2u);
    EXPECT_EQ(plan.loads[0].took, "fw.smg as the CG15 file");
    EXPECT_EQ(plan.loads[1].took, "Ros\xC3\xA9.sch into slot 1");
    EXPECT_EQ(plan.loads[1].failed, "Ros\xC3\xA9.sch (it did not load)");

    EXPECT_EQ(dropSummary({ "fw.smg as the CG15 file" }, {}), ""); // its load says so
    EXPECT_EQ(dropSummary({}, {}), "");
    EXPECT_EQ(dropSummary({ "a", "b" }, {}), "Took a, b. ");
    EXPECT_EQ(dropSummary({}, { "x (a folder)" }), "Took no file. Left x (a folder).");
    EXPECT_EQ(dropSummary({ "a" }, { "x", "y" }), "Took a. Left x, y.");
}

} // namespace
