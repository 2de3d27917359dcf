#include "patch/plan.h"
#include "support/builders.h"

#include <gtest/gtest.h>

using namespace tw;

namespace
{

constexpr cg15::Offsets offsets { 1024, 2708, 3206 };

patch::SlotInput slotWith(const std::string& name, uint8_t bodyByte)
{
    patch::SlotInput s;
    s.body.fill(bodyByte);
    s.newName = name;
    return s;
}

// Reduces each edit to kind, offset and byte count, so that a whole plan compares in one step; the
// bytes themselves need their own checks.
std::vector<std::tuple<patch::EditKind, int64_t, size_t>> shape(const std::vector<patch::Edit>& plan)
{
    std::vector<std::tuple<patch::EditKind, int64_t, size_t>> out;
    for (const auto& e : plan)
        out.emplace_back(e.kind, e.offset, e.bytes.size());
    return out;
}

TEST(PatchPlan, OneSlotNoOptions)
{
    patch::PlanInputs in;
    in.offsets = offsets;
    in.slots[2] = slotWith("Jet", 0x33);
    in.storeNames = false;
    const auto plan = patch::buildPlan(in);
    using K = patch::EditKind;
    const decltype(shape(plan)) expected { { K::StyleBody, 1024 + 528 + 8, 252 },
        { K::StyleTail, 1024 + 528 + 260, 4 } };
    EXPECT_EQ(shape(plan), expected);
    EXPECT_EQ(plan[0].bytes, std::vector<uint8_t>(252, 0x33));
    EXPECT_EQ(plan[1].bytes, std::vector<uint8_t>(4, 0));
}

TEST(PatchPlan, AllSlotsAllOptionsGiveTwentyEditsInOrder)
{
    patch::PlanInputs in;
    in.offsets = offsets;
    for (size_t k = 0; k < 6; ++k)
        in.slots[k] = slotWith(std::string(1, char('A' + k)), uint8_t(k + 1));
    in.multiFont = multifont::Data {};
    in.multiFont->fill(0x5A);
    in.blankScreen = true;
    const auto plan = patch::buildPlan(in);
    ASSERT_EQ(plan.size(), 20u);
    for (size_t i = 1; i < plan.size(); ++i)
        EXPECT_LE(plan[i - 1].end(), plan[i].offset) << i;
    EXPECT_EQ(plan[12].kind, patch::EditKind::StyleName);
    EXPECT_EQ(plan[12].offset, 2708);
    EXPECT_EQ(plan[18].offset, 2708 + 224);
    EXPECT_EQ(plan[19].offset, 3206);
    EXPECT_EQ(plan[19].bytes, std::vector<uint8_t> { 0 });
}

TEST(PatchPlan, NameEntryBytes)
{
    const auto full = patch::nameEntryBytes("ABCDEFGHIJKLMNOPQRSTU"); // 21: no zero left
    EXPECT_EQ(std::string(full.begin(), full.end()), "ABCDEFGHIJKLMNOPQRSTU");
    const auto longer = patch::nameEntryBytes("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    EXPECT_EQ(longer, full);
    const auto shortName = patch::nameEntryBytes("Moto");
    EXPECT_EQ(std::string(shortName.begin(), shortName.begin() + 4), "Moto");
    EXPECT_TRUE(std::all_of(shortName.begin() + 4, shortName.end(), [](uint8_t b) { return b == 0; }));
    const auto empty = patch::nameEntryBytes("");
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](uint8_t b) { return b == 0; }));
}

TEST(PatchPlan, NamesOffStillPutsMultiFontAfterTheNameTable)
{
    patch::PlanInputs in;
    in.offsets = offsets;
    in.slots[0] = slotWith("A", 1);
    in.storeNames = false;
    in.multiFont = multifont::Data {};
    const auto plan = patch::buildPlan(in);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan[2].kind, patch::EditKind::MultiFont);
    EXPECT_EQ(plan[2].offset, 2708 + 224);
}

} // namespace
