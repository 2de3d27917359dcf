#include "commands/report_text.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::commands;

namespace
{

// A verdict with every kind of line: a slot changed in all three parts, one
// unchanged, both option areas, bytes outside in more runs than listed, and
// a length that differs.
TEST(VerdictSentences, EachLineSaysWhatChangedAndWhere)
{
    Verdict v;
    for (int k = 1; k <= 6; ++k)
        v.slots[size_t(k - 1)].slot = k;
    SlotVerdict& s = v.slots[1];
    s.bodyChanged = true;
    s.oldBodyCrc32 = "2F8E7ED7";
    s.newBodyCrc32 = "EF3B8A93";
    s.matches = { { "/slots/2-1/style2.sch", "/slots/2-1/style2.sch" }, { "b.sch", "b.sch" } };
    s.tailChanged = true;
    s.oldTail = { 0x37, 0x5C };
    s.newTail = { 0x00, 0x00 };
    s.nameChanged = true;
    s.newName = { "Forest", "Forest" };
    v.multiFontChanged = true;
    v.oldMultiFontCrc32 = "254E90FD";
    v.newMultiFontCrc32 = "711BDF9A";
    v.sizePatched = 4095;
    v.sizeOriginal = 4096;
    v.outsideBytes = 1234;
    v.outsideRunCount = 3;
    v.outsideRuns = { { 6699, 3 }, { 100, 1 } };

    const text::VerdictSentences w = text::verdictSentences(v);
    EXPECT_EQ(w.summary, "Not clean: " + v.fault() + ".");
    EXPECT_EQ(w.brief, "not clean, 1 slot changed");
    ASSERT_EQ(w.lines.size(), 10u);
    EXPECT_EQ(w.lines[0].text, "Slot 1: unchanged.");
    EXPECT_EQ(w.lines[1].text,
        "Slot 2: changed - name (none stored) \u2192 \"Forest\"; body CRC32 2F8E7ED7 \u2192 EF3B8A93 (the style of "
        "style2.sch, b.sch); tail 375C \u2192 0000.");
    EXPECT_EQ(w.lines[1].slot, 2);
    EXPECT_EQ(w.lines[1].changed, true);
    EXPECT_EQ(w.lines[6].text, "MultiFont area: changed - CRC32 254E90FD \u2192 711BDF9A.");
    EXPECT_EQ(w.lines[7].text, "Blank Screen area: unchanged.");
    EXPECT_EQ(w.lines[7].changed, false);
    const text::VerdictLine& outside = w.lines[8];
    EXPECT_EQ(outside.kind, "outside");
    EXPECT_FALSE(outside.changed.has_value());
    EXPECT_EQ(outside.text, "Outside the patch regions: 1,234 bytes differ, in 3 runs, the first 2 of them:");
    ASSERT_EQ(outside.runs.size(), 2u);
    EXPECT_EQ(outside.runs[0].offset, 6699);
    EXPECT_EQ(outside.runs[0].text, "at 0x1A2B (6,699), 3 bytes");
    EXPECT_EQ(outside.runs[1].text, "at 0x64 (100), 1 byte");
    EXPECT_EQ(w.lines[9].text, "Length: 4,095 bytes, the original 4,096 bytes.");
}

TEST(VerdictSentences, ACleanVerdictSaysSo)
{
    Verdict v;
    const text::VerdictSentences w = text::verdictSentences(v);
    EXPECT_EQ(w.summary, "Clean: the files differ only where a patch may change them.");
    EXPECT_EQ(w.brief, "clean, 0 slots changed");
    EXPECT_EQ(w.lines.back().text, "Outside the patch regions: no byte differs.");
}

} // namespace
