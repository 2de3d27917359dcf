// Extract and verify as commands: the files they write or refuse, and the
// verdict on a patch's own result.
#include "commands/extract.h"
#include "commands/failure_of.h"
#include "commands/report_text.h"
#include "commands/verify.h"
#include "fileio/faults.h"
#include "support/commands_on_files.h"
#include "support/error_text.h"
#include "support/temp_dir.h"
#include "texts/texts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using namespace tw::commands;
using fixtures::extractStyles;
using fixtures::patchCg15;

using fixtures::failureOf;

namespace
{

// Slots 1 and 3 share the name Twin, so their style files would collide; the other four come out
// as Silver, Jade, Tangy and Solar. Six slots thus give five files.
fixtures::Cg15Shape twins()
{
    fixtures::Cg15Shape s;
    s.names = { "Twin", "", "Twin", "", "", "" };
    return s;
}

// Extract writes each slot's style backup; a name shared by two slots is
// the later slot's, as a patch leaves it.
TEST(ExtractCommand, EqualsThePatchsStyleBackups)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15(twins()));
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ::mkdir("out", 0755);
    ExtractRequest x;
    x.cg15 = "fw.smg";
    x.folder = "out";
    const ExtractResult got = extractStyles(x);
    ASSERT_EQ(got.written.size(), 5u);
    // Slot 1 gives way to slot 3 and has no entry in written, so slot 3 comes second, after slot
    // 2. The dropped slot is told in sameName, with the slot whose style was kept.
    EXPECT_EQ(got.written[1].slot, 3);
    EXPECT_EQ(got.written[1].name.bytes, "out/Twin.sch");
    ASSERT_EQ(got.sameName.size(), 1u);
    EXPECT_EQ(got.sameName[0].slot, 1);
    EXPECT_EQ(got.sameName[0].keptSlot, 3);

    PatchRequest all;
    all.cg15 = "fw.smg";
    for (auto& s : all.slots)
        s = "a.sch";
    // The patch runs after the extraction because it puts Alpha into all six slots of fw.smg. Its
    // own style backups go into the current folder, apart from those in "out", so the two sets can
    // be compared file by file.
    patchCg15(all);
    for (const char* name : { "Twin.sch", "Silver.sch", "Jade.sch", "Tangy.sch", "Solar.sch" })
        EXPECT_EQ(fixtures::readFile(name), fixtures::readFile(std::string("out/") + name)) << name;
    EXPECT_EQ(fixtures::listFolder("out").size(), 5u);
}

// Names that differ in case alone are numbered by extract as by a patch,
// and the result says for which slot.
TEST(ExtractCommand, NumbersANameThatDiffersInCaseAloneAsThePatchDoes)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape s;
    s.names = { "Twin", "", "TWIN", "", "", "" };
    dir.write("fw.smg", fixtures::cg15(s));
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ::mkdir("out", 0755);
    ExtractRequest x;
    x.cg15 = "fw.smg";
    x.folder = "out";
    x.slots = { 1, 3 };
    const ExtractResult got = extractStyles(x);
    ASSERT_EQ(got.written.size(), 2u);
    EXPECT_EQ(got.written[1].name.bytes, "out/TWIN (2).sch");
    EXPECT_EQ(got.written[1].sameButCaseAs, 1);
    EXPECT_EQ(got.written[0].sameButCaseAs, 0);
    EXPECT_TRUE(got.sameName.empty());
    EXPECT_NE(text::extracted(got).find("(slot 3, body CRC-32 "), std::string::npos);
    EXPECT_NE(
        text::extracted(got).find("; numbered: its name differs from slot 1's in case alone)\n"), std::string::npos)
        << text::extracted(got);

    PatchRequest both;
    both.cg15 = "fw.smg";
    both.slots[0] = "a.sch";
    both.slots[2] = "a.sch";
    const Result patched = patchCg15(both);
    for (const char* name : { "Twin.sch", "TWIN (2).sch" })
        EXPECT_EQ(fixtures::readFile(name), fixtures::readFile(std::string("out/") + name)) << name;
    EXPECT_EQ(patched.written[1].sameButCaseAs, 1);
    EXPECT_NE(text::written(patched).find("style backup   TWIN (2).sch  (slot 3; numbered: its name differs from "
                                          "slot 1's in case alone)"),
        std::string::npos)
        << text::written(patched);
}

TEST(ExtractCommand, RefusesTakenNamesUnlessForcedAndItsInputAlways)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names[0] = "fw.smg"; // slot 1's style backup would be named "fw.smg.sch"
    const fixtures::Bytes cg15 = fixtures::cg15(shape);
    dir.write("fw.smg", cg15);
    dir.write("Silver.sch", { 1, 2, 3 });
    ExtractRequest x;
    x.cg15 = "fw.smg";
    // A taken name: nothing at all is written.
    Failure f = failureOf([&] { extractStyles(x); });
    EXPECT_EQ(describe(f).file.bytes, "Silver.sch");
    EXPECT_EQ(describe(f).happened, "not replaced (give --force to replace it)");
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "Silver.sch", "fw.smg" }));
    x.force = true;
    EXPECT_EQ(extractStyles(x).written.size(), 6u);
    EXPECT_EQ(fixtures::readFile("Silver.sch").size(), 304u);

    // The CG15 file under a style's name, through a hard link or a symbolic
    // link: refused even with --force, and nothing is written.
    for (const char* how : { "hard", "symbolic" }) {
        fixtures::TempDir other;
        other.write("fw.smg", cg15);
        ASSERT_EQ(std::string(how) == "hard" ? ::link("fw.smg", "fw.smg.sch") : ::symlink("fw.smg", "fw.smg.sch"), 0);
        f = failureOf([&] { extractStyles(x); });
        EXPECT_EQ(describe(f).file.bytes, "fw.smg.sch") << how;
        EXPECT_EQ(describe(f).cause, "it is the CG15 file the styles are read from") << how;
        EXPECT_EQ(fixtures::listFolder(other.path()), (std::vector<std::string> { "fw.smg", "fw.smg.sch" })) << how;
        EXPECT_EQ(fixtures::readFile("fw.smg"), cg15) << how;
    }
}

TEST(ExtractCommand, AFolderUnderALaterNameLeavesNothing)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    ::mkdir("Solar.sch", 0755); // slot 6's name
    ExtractRequest x;
    x.cg15 = "fw.smg";
    x.force = true;
    const Failure f = failureOf([&] { extractStyles(x); });
    EXPECT_EQ(describe(f).file.bytes, "Solar.sch");
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "Solar.sch", "fw.smg" }));
}

// Whichever step breaks (a file not created, not written, not synced, not
// named), no extracted file is left: the names given are taken back.
TEST(ExtractCommand, WholeOrNotAtAll)
{
    using faults::Op;
    for (Op op : { Op::Create, Op::Write, Op::Flush, Op::Rename }) {
        int steps = 0;
        {
            fixtures::TempDir probe;
            probe.write("fw.smg", fixtures::cg15());
            ExtractRequest x;
            x.cg15 = "fw.smg";
            faults::disarm();
            extractStyles(x);
            steps = faults::count(op);
        }
        ASSERT_GT(steps, 0);
        for (int n = 1; n <= steps; ++n) {
            fixtures::TempDir dir;
            dir.write("fw.smg", fixtures::cg15());
            ExtractRequest x;
            x.cg15 = "fw.smg";
            faults::failNth(op, n);
            const Failure f = failureOf([&] { extractStyles(x); });
            faults::disarm();
            EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "fw.smg" })
                << int(op) << " " << n << ": " << describe(f).line();
        }
    }
}

// A patch and its ".Bak": verify names exactly what the patch changed and
// which given style each new body is.
TEST(VerifyCommand, NamesWhatThePatchChanged)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    dir.write("b.sch", fixtures::spColour("Beta", 0x22));
    ::mkdir("styles", 0755);
    dir.write("styles/b-again.sch", fixtures::spColour("Beta", 0x22));
    dir.write("styles/notes.txt", fixtures::spColour("Beta", 0x22));
    dir.write("styles/short.sch", { 0, 'S', 0, 'C', 0, 'H' });
    // A link to a style counts as the style; a folder, or a link to nothing,
    // under a SpColour file's name is passed over, wherever the folder's
    // listing puts it.
    ASSERT_EQ(::symlink("../b.sch", "styles/c-link.sch"), 0);
    ASSERT_EQ(::mkdir("styles/d-folder.sch", 0755), 0);
    ASSERT_EQ(::symlink("nowhere.sch", "styles/e-gone.sch"), 0);
    ASSERT_EQ(::symlink("nowhere.sch", "styles/0-gone.sch"), 0);
    PatchRequest r;
    r.cg15 = "fw.smg";
    r.slots[1] = "a.sch";
    r.slots[4] = "b.sch";
    r.storeNames = false;
    r.blankScreen = true;
    patchCg15(r);

    VerifyRequest v;
    v.patched = "fw.smg";
    v.styles = { "a.sch", "styles" };
    const Verdict got = verifyPatch(v);
    EXPECT_TRUE(got.clean());
    EXPECT_EQ(got.original.bytes, dir.file("fw.Bak"));
    for (const SlotVerdict& s : got.slots) {
        const bool patched = s.slot == 2 || s.slot == 5;
        EXPECT_EQ(s.bodyChanged, patched) << s.slot;
        EXPECT_EQ(s.tailChanged, patched) << s.slot;
        EXPECT_FALSE(s.nameChanged) << s.slot;
        EXPECT_EQ(s.newBodyCrc32, s.bodyChanged ? s.newBodyCrc32 : s.oldBodyCrc32);
    }
    ASSERT_EQ(got.slots[1].matches.size(), 1u);
    EXPECT_EQ(got.slots[1].matches[0].bytes, "a.sch");
    ASSERT_EQ(got.slots[4].matches.size(), 2u);
    EXPECT_EQ(got.slots[4].matches[0].bytes, "styles/b-again.sch");
    EXPECT_EQ(got.slots[4].matches[1].bytes, "styles/c-link.sch");
    EXPECT_EQ(got.slots[1].newTail, std::vector<uint8_t>(4, 0));
    EXPECT_FALSE(got.multiFontChanged);
    EXPECT_TRUE(got.blankScreenChanged);
    EXPECT_EQ(got.newBlankScreen, std::vector<uint8_t> { 0 });
}

TEST(VerifyCommand, RefusesWhatCannotBeAPatchsOriginal)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    fixtures::Cg15Shape overlapping;
    overlapping.nameTableOffset = overlapping.styleTableOffset + 300;
    dir.write("broken.smg", fixtures::cg15(overlapping));
    fixtures::Cg15Shape upper;
    upper.marker = "DRM";
    dir.write("upper.smg", fixtures::cg15(upper));
    ASSERT_EQ(::link("fw.smg", "fw.Bak"), 0);
    VerifyRequest v;
    v.patched = "fw.smg";
    EXPECT_EQ(describe(failureOf([&] { verifyPatch(v); })).cause, "the original is the patched file itself");
    v.original = "broken.smg";
    EXPECT_EQ(describe(failureOf([&] { verifyPatch(v); })).happened,
        "its tables overlap or lie past its end; no patch can have been made of it");
    v.original = "upper.smg";
    EXPECT_EQ(fixtures::windowText(failureOf([&] { verifyPatch(v); })), tw::words::tr(texts::notCg15));
    v.original = "nowhere.Bak";
    EXPECT_EQ(describe(failureOf([&] { verifyPatch(v); })).happened, "cannot open");
}

} // namespace
