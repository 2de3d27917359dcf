#include "window/fake_dialogs.h"

#include "support/temp_dir.h"

#include <QCheckBox>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

using fixtures::Bytes;

const QByteArray patchedMessage
    = "CG15 File Has Been Patch - Flash to Phone\r\n\r\nDont Forget to update your Dynamic Prompt File\r\n\r\nSystem "
      "Will Now Reset";
const QByteArray tempMessage
    = "Unable to Overwrite Original File - Temp file created instead\r\n\r\nRename and then Flash to Phone\r\n\r\nDont "
      "Forget to update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset";
const QByteArray fpaMessage
    = "Patch File Created Use Flash & Backup To Apply\r\n\r\nDont Forget to update your Dynamic Prompt File\r\n\r\n"
      "System Will Now Reset";

void check(Harness& h, const char* box, bool on)
{
    auto* b = h.find<QCheckBox>(box);
    b->setEnabled(true);
    b->setChecked(on);
}

TEST(PatchCommand, PreconditionTouchesNothing)
{
    fixtures::TempDir dir;
    Harness h;
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last(), "Nothing to Patch\r\n\r\nPlease Load Correct files");
    h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
    h.form->patchAction->trigger();
    EXPECT_EQ(h.dialogs->last(), "Nothing to Patch\r\n\r\nPlease Load Correct files");
    h.click("Button9");
    EXPECT_EQ(h.dialogs->last(), "Nothing to Create Patch File With\r\n\r\nPlease Load Correct files");
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "fw.smg" });
    EXPECT_TRUE(h.form->state().cg15Loaded()); // no reset ran
}

TEST(PatchCommand, PatchesWithBackupsAndResets)
{
    fixtures::TempDir dir;
    const fixtures::Cg15Shape shape;
    const Bytes original = fixtures::cg15(shape);
    const std::string cg = dir.write("fw.smg", original);
    const Bytes style = fixtures::spColour("Black & Gold", 0x5C);
    Harness h;
    h.choose(cg, "Button1");
    h.choose(dir.write("style.sch", style), "Button4");
    check(h, "CheckBox10", true);
    h.form->patchAction->trigger();
    EXPECT_EQ(h.dialogs->last(), patchedMessage);

    Bytes expected = original;
    const size_t record = size_t(shape.styleTableOffset) + 264 * 2;
    std::fill_n(expected.begin() + long(record + 8), 252, 0x5C);
    std::fill_n(expected.begin() + long(record + 260), 4, 0);
    const size_t entry = size_t(shape.nameTableOffset) + 64;
    std::fill_n(expected.begin() + long(entry), 21, 0);
    const std::string name = "Black & Gold";
    std::copy(name.begin(), name.end(), expected.begin() + long(entry));
    expected[size_t(shape.blankScreenOffset)] = 0;
    EXPECT_EQ(fixtures::readFile(cg), expected);
    EXPECT_EQ(fixtures::readFile(dir.file("fw.Bak")), original);
    const Bytes backup = fixtures::readFile(dir.file("Midnight.sch"));
    EXPECT_TRUE(std::equal(backup.begin() + 52, backup.end(), original.begin() + long(record + 8)));

    // The reset ran: start state, nothing held open.
    EXPECT_FALSE(h.form->state().cg15Loaded());
    EXPECT_FALSE(h.form->state().cg15Stream().has_value());
    EXPECT_EQ(h.text("Button4"), "Click To Load File");
    EXPECT_FALSE(h.checked("CheckBox10"));

    // Loaded again, the patched file shows the stored name.
    h.choose(cg, "Button1");
    EXPECT_EQ(h.text("Panel6"), "Black & Gold");
    EXPECT_EQ(h.text("Panel7"), "Awaiting SpColour File");
}

TEST(PatchCommand, OptionsOffMakeNoBackups)
{
    fixtures::TempDir dir;
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    Harness h;
    h.choose(cg, "Button1");
    h.choose(dir.write("style.sch", fixtures::spColour("New", 0x5C)), "Button2");
    check(h, "CheckBox1", false);
    check(h, "CheckBox2", false);
    check(h, "CheckBox8", false);
    check(h, "CheckBox7", true); // checked but the slot is empty: no backup
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last(), patchedMessage);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "fw.smg", "style.sch" }));
    const Bytes now = fixtures::readFile(cg);
    EXPECT_TRUE(std::equal(now.begin() + 2708, now.begin() + 2708 + 192, original.begin() + 2708));
}

TEST(PatchCommand, ReadOnlyFileKeepsTheTempFile)
{
    fixtures::TempDir dir;
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    ::chmod(cg.c_str(), 0444);
    Harness h;
    h.choose(cg, "Button1");
    h.choose(dir.write("style.sch", fixtures::spColour("New", 0x5C)), "Button2");
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last(), tempMessage);
    EXPECT_EQ(fixtures::readFile(cg), original);
    EXPECT_EQ(fixtures::readFile(dir.file("fw.tmp")).size(), original.size());
    EXPECT_FALSE(h.form->state().cg15Loaded());
}

// The user makes the file writable after a patch kept its ".tmp"
// write-protected: the same patch runs again and leaves no ".tmp"; another
// patch is refused in words that say what to do with the kept one.
TEST(PatchCommand, AKeptReadOnlyTempGoesForTheSamePatchOnly)
{
    fixtures::TempDir dir;
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    ::chmod(cg.c_str(), 0444);
    const std::string style = dir.write("style.sch", fixtures::spColour("New", 0x5C));
    const std::string other = dir.write("other.sch", fixtures::spColour("Other", 0x5D));
    Harness h;
    const auto patchWith = [&](const std::string& sch) {
        h.choose(cg, "Button1");
        h.choose(sch, "Button2");
        check(h, "CheckBox2", false);
        h.click("Button8");
    };
    patchWith(style);
    ASSERT_EQ(h.dialogs->last(), tempMessage);
    const Bytes kept = fixtures::readFile(dir.file("fw.tmp"));
    ::chmod(cg.c_str(), 0644);

    patchWith(other);
    EXPECT_EQ(h.dialogs->last().toStdString(),
        "Unable to create file \"" + dir.file("fw.tmp")
            + "\"\r\n\r\nA Write-Protected Patched File Kept By An Earlier Patch Stands There\r\n\r\nRename It (To "
              "Flash It) Or Delete It, Then Patch Again");
    EXPECT_EQ(fixtures::readFile(cg), original);
    EXPECT_EQ(fixtures::readFile(dir.file("fw.tmp")), kept);

    h.click("Button18"); // Full Program Reset
    patchWith(style);
    EXPECT_EQ(h.dialogs->last(), patchedMessage);
    EXPECT_EQ(fixtures::readFile(cg), kept);
    EXPECT_FALSE(fixtures::exists(dir.file("fw.tmp")));
}

TEST(PatchCommand, ErrorsStopWithoutResetAndARerunWorks)
{
    fixtures::TempDir dir;
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    Harness h;
    h.choose(cg, "Button1");
    h.choose(dir.write("style.sch", fixtures::spColour("New", 0x5C)), "Button2");
    check(h, "CheckBox9", true); // no MultiFont file here
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last(), "Unable to open file \"MultiFontInfo.Data\"");
    EXPECT_TRUE(h.dialogs->shown.back().isError);
    EXPECT_EQ(fixtures::readFile(cg), original);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "fw.smg", "style.sch" }));
    EXPECT_TRUE(h.form->state().cg15Loaded());

    // One that opens but has no signature is told as that, not as a file
    // that cannot be opened.
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 240, "mFD"));
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last().toStdString(),
        "Not a MultiFont data file \"" + dir.file("MultiFontInfo.Data")
            + "\"\r\n\r\nIt has no \"MFD\" signature at offsets 0, 5 and 9");
    EXPECT_TRUE(h.dialogs->shown.back().isError);
    EXPECT_EQ(fixtures::readFile(cg), original);

    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 239));
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last(), "Stream read error");
    EXPECT_EQ(fixtures::readFile(cg), original);

    dir.write("MultiFontInfo.Data", fixtures::multiFont());
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last(), patchedMessage);
    EXPECT_EQ(fixtures::readFile(cg)[2708 + 224], 0x40);
}

TEST(PatchCommand, StyleBackupNameWithASlashIsRefused)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names[0] = "../evil";
    const Bytes original = fixtures::cg15(shape);
    ::mkdir("inner", 0755);
    const std::string cg = dir.write("inner/fw.smg", original);
    Harness h;
    h.choose(cg, "Button1");
    h.choose(dir.file("inner/") + "", "Button2"); // cancelled: nothing
    h.choose(dir.write("inner/style.sch", fixtures::spColour("New")), "Button2");
    h.click("Button8");
    EXPECT_EQ(h.dialogs->last(), "Unable to create file \"../evil.sch\"");
    EXPECT_FALSE(fixtures::exists(dir.file("evil.sch")));
    EXPECT_EQ(fixtures::readFile(cg), original);
}

TEST(FpaCommand, WritesTheScriptAndResets)
{
    fixtures::TempDir dir;
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0));
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    Harness h;
    h.form->onActivate();
    h.choose(cg, "Button1");
    h.choose(dir.write("a.sch", fixtures::spColour("A", 0x01)), "Button2");
    h.choose(dir.write("b.sch", fixtures::spColour("B", 0x06)), "Button7");
    check(h, "CheckBox9", true);
    check(h, "CheckBox10", true);
    h.form->createFpaAction->trigger();
    EXPECT_EQ(h.dialogs->last(), fpaMessage);
    const Bytes script = fixtures::readFile(dir.file("ColourStyle+Multifont+BlankScreen.fpa"));
    const std::string text(script.begin(), script.end());
    std::string mf;
    for (int i = 0; i < 224; ++i)
        mf += tw::cg15::hex(uint64_t(i), 2);
    const auto repeat = [](const char* hexByte) {
        std::string s;
        for (int i = 0; i < 252; ++i)
            s += hexByte;
        return s;
    };
    // Slot 1 at 0x400 + 8, slot 6 at 0x400 + 1328, MultiFont at 2708 + 224.
    const std::string expectedTail
        = "[Patch_Code]\r\n408:" + repeat("01") + "\r\n930:" + repeat("06") + "\r\n\r\nB74:" + mf + "\r\n\r\nC86:00";
    ASSERT_GE(text.size(), expectedTail.size());
    EXPECT_EQ(text.substr(text.size() - expectedTail.size()), expectedTail);
    EXPECT_NE(text.find("Firmware=TW_TEST_01\r\n"), std::string::npos);
    EXPECT_EQ(fixtures::readFile(cg), original);
    EXPECT_FALSE(h.form->state().cg15Loaded());
    EXPECT_EQ(h.text("Button7"), "Click To Load File");
}

TEST(FpaCommand, MissingMultiFontLeavesNoScript)
{
    fixtures::TempDir dir;
    dir.write("ColourStyle+Multifont.fpa", Bytes { 'o', 'l', 'd' });
    Harness h;
    h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
    h.choose(dir.write("a.sch", fixtures::spColour("A")), "Button3");
    check(h, "CheckBox9", true);
    h.click("Button9");
    EXPECT_EQ(h.dialogs->last(), "Unable to open file \"MultiFontInfo.Data\"");
    EXPECT_EQ(fixtures::readFile(dir.file("ColourStyle+Multifont.fpa")), (Bytes { 'o', 'l', 'd' }));
    EXPECT_TRUE(h.form->state().cg15Loaded());
}

// A MultiFont data file too short for its patch data: the read error text,
// as for the in-place patch; no script, no reset.
TEST(FpaCommand, ShortMultiFontShowsTheReadError)
{
    fixtures::TempDir dir;
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 239));
    Harness h;
    h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
    h.choose(dir.write("a.sch", fixtures::spColour("A")), "Button3");
    check(h, "CheckBox9", true);
    h.click("Button9");
    EXPECT_EQ(h.dialogs->last(), "Stream read error");
    EXPECT_TRUE(h.dialogs->shown.back().isError);
    EXPECT_EQ(h.dialogs->shown.back().display, "Stream read error");
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "MultiFontInfo.Data", "a.sch", "fw.smg" }));
    EXPECT_TRUE(h.form->state().cg15Loaded());
}

} // namespace
