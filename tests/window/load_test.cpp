#include "window/fake_dialogs.h"

#include "support/other_command.h"
#include "support/temp_dir.h"

#include <QCheckBox>
#include <QLabel>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace
{

using fixtures::anotherCommandCouldReplace;

using fixtures::Bytes;

const char* const leftPanels[] = { "Panel2", "Panel4", "Panel6", "Panel8", "Panel10", "Panel12" };
const char* const rightPanels[] = { "Panel3", "Panel5", "Panel7", "Panel9", "Panel11", "Panel13" };
const char* const loadButtons[] = { "Button2", "Button3", "Button4", "Button5", "Button6", "Button7" };
const char* const resetButtons[] = { "Button12", "Button13", "Button14", "Button15", "Button16", "Button17" };
const char* const backupBoxes[] = { "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7" };

// Taking a reference to an array of exactly six makes a list of another length a compile error.
QStringList texts(const Harness& h, const char* const (&names)[6])
{
    QStringList out;
    for (const char* n : names)
        out << h.text(n);
    return out;
}

// Everything on screen that a command may change.
QStringList screen(const Harness& h)
{
    // The order matters to tests that edit a snapshot: 0 to 5 are the left panels, 6 to 11 the
    // right ones, 12 to 17 the button captions, then Panel1, the notice, the six boxes and
    // CheckBox1.
    QStringList all = texts(h, leftPanels) + texts(h, rightPanels) + texts(h, loadButtons);
    // These tests do not show the form, and a child of a hidden window is never visible;
    // isVisibleTo answers as if the form were shown.
    const bool notice = h.find<QLabel>("Panel14")->isVisibleTo(h.form.get());
    all << h.text("Panel1") << (notice ? h.text("Panel14") : "(hidden)");
    for (const char* box : backupBoxes)
        all << QString::number(h.checked(box));
    all << QString::number(h.checked("CheckBox1"));
    return all;
}

const QStringList defaults { "Moto", "Silver", "Midnight", "Jade", "Tangy", "Solar" };
const QStringList awaiting(6, "Awaiting SpColour File");
const QStringList notLoaded(6, "CG15 Not Loaded");

TEST(LoadCg15, FillsTheRowAndColumns)
{
    fixtures::TempDir dir;
    ::mkdir("sub", 0755);
    const std::string path = dir.write("sub/fw.smg", fixtures::cg15());
    Harness h;
    h.choose(path, "Button1");
    ASSERT_EQ(h.dialogs->asked.size(), 1u);
    EXPECT_EQ(h.dialogs->asked[0].title, "Open existing file");
    EXPECT_EQ(h.dialogs->asked[0].filter,
        (std::vector<FileType> { { "DRM File (CG15) in SMG format", "*.smg" }, { "All Files", "*" } }));
    EXPECT_TRUE(h.dialogs->shown.empty());
    EXPECT_EQ(h.text("Panel1"), "tw_test_01");
    EXPECT_TRUE(h.checked("CheckBox1"));
    EXPECT_EQ(texts(h, leftPanels), defaults);
    EXPECT_EQ(texts(h, rightPanels), awaiting);
    EXPECT_EQ(h.text("Panel14"), "CG15 File Does Not Hold Any Colour Style Names - Default Names Are Loaded");
    EXPECT_TRUE(h.find<QLabel>("Panel14")->isVisibleTo(h.form.get()));
    EXPECT_TRUE(h.form->state().cg15Loaded());
    EXPECT_EQ(h.form->state().folder(), dir.file("sub")); // the chosen file's folder
}

TEST(LoadCg15, StoredNameOfSlot4AndNamesAsBytes)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    // Index 3 is slot 4, shown in Panel8. The first hex escape ends at the letter t because that
    // is no hex digit; a letter from a to f there would be read as part of the number.
    shape.names[3] = "R&B \xC9t\xE9";
    shape.firmwareName = "a&b";
    Harness h;
    h.choose(dir.write("fw.smg", fixtures::cg15(shape)), "Button1");
    EXPECT_EQ(h.text("Panel8"), QString::fromLatin1("R&B \xC9t\xE9"));
    EXPECT_EQ(h.text("Panel1"), "a&b");
    EXPECT_EQ(h.text("Panel14"), "CG15 File Holds Some Colour Style Names - Stored Names Are Loaded");
    EXPECT_EQ(tw::cg15::textOf(h.form->state().styleName(4)), "R&B \xC9t\xE9");
}

TEST(LoadCg15, NotACg15FileChangesOnlyTheRightPanels)
{
    fixtures::TempDir dir;
    Harness h;
    h.choose(dir.write("good.smg", fixtures::cg15()), "Button1");
    h.find<QCheckBox>("CheckBox1")->setChecked(false);
    QStringList before = screen(h);
    fixtures::Cg15Shape bad;
    bad.marker = "DRM";
    h.choose(dir.write("bad.smg", fixtures::cg15(bad)), "Button1");
    EXPECT_EQ(h.dialogs->last(), "Not a DRM (CG15) file!\r\n\r\nPlease Reload File");
    EXPECT_FALSE(h.dialogs->shown.back().isError);
    EXPECT_FALSE(h.form->state().cg15Loaded());
    for (int i = 6; i < 12; ++i)
        before[i] = "CG15 Not Loaded";
    EXPECT_EQ(screen(h), before);
    EXPECT_TRUE(anotherCommandCouldReplace(dir.file("good.smg"))); // the first file was closed
    h.click("Button11"); // nothing loaded: the reset changes nothing
    EXPECT_EQ(screen(h), before);
}

TEST(LoadCg15, FailedLoadsKeepTheEarlierStateAndFile)
{
    fixtures::TempDir dir;
    Bytes shortFile = fixtures::cg15();
    shortFile.resize(40);
    Bytes badPointer = fixtures::cg15();
    badPointer[113] = 0x0F;
    badPointer[114] = 0x12;
    badPointer[115] = 0x34;
    struct Case {
        const char* name;
        Bytes bytes;
        const char* error;
    } cases[] = {
        { "short.smg", shortFile, "Stream read error" },
        { "pointer.smg", badPointer, "\"$FFFFFFFF1234\" is an invalid integer" },
    };
    for (const Case& c : cases) {
        Harness h;
        fixtures::Cg15Shape first;
        first.names[0] = "First";
        const std::string firstPath = dir.write("first.smg", fixtures::cg15(first));
        h.choose(firstPath, "Button1");
        const QStringList before = screen(h);
        h.choose(dir.write(c.name, c.bytes), "Button1");
        EXPECT_EQ(h.dialogs->last(), c.error);
        EXPECT_TRUE(h.dialogs->shown.back().isError);
        EXPECT_EQ(screen(h), before);
        EXPECT_TRUE(h.form->state().cg15Loaded());
        EXPECT_EQ(h.form->state().cg15FileName(), firstPath);
        EXPECT_FALSE(anotherCommandCouldReplace(firstPath)); // still held
        EXPECT_TRUE(anotherCommandCouldReplace(dir.file(c.name)));
    }
}

TEST(LoadCg15, CancelAndMissingFileChangeNothing)
{
    fixtures::TempDir dir;
    Harness h;
    h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
    const QStringList before = screen(h);
    // The empty path stands for Cancel, which is silent, while the missing file below is reported.
    h.choose("", "Button1");
    EXPECT_TRUE(h.dialogs->shown.empty());
    h.choose(dir.file("gone.smg"), "Button1");
    EXPECT_EQ(h.dialogs->last(), QByteArray("Unable to open file \"") + dir.file("gone.smg").c_str() + "\"");
    EXPECT_EQ(screen(h), before);
}

TEST(LoadCg15, SecondLoadReplacesAndClosesTheFirst)
{
    fixtures::TempDir dir;
    Harness h;
    const std::string first = dir.write("a.smg", fixtures::cg15());
    fixtures::Cg15Shape other;
    other.firmwareName = "second";
    h.choose(first, "Button1");
    h.choose(dir.write("b.smg", fixtures::cg15(other)), "Button1");
    EXPECT_EQ(h.text("Panel1"), "second");
    EXPECT_TRUE(anotherCommandCouldReplace(first));
}

// ----------------------------------------------------------------- slots

TEST(SlotLoad, BeforeAndAfterTheCg15FileEndTheSame)
{
    fixtures::TempDir dir;
    const std::string sch = dir.write("ocean.sch", fixtures::spColour("Ocean & Sky"));
    const std::string cg = dir.write("fw.smg", fixtures::cg15());
    Harness before, after;
    before.choose(sch, "Button3");
    EXPECT_EQ(before.text("Panel5"), "CG15 Not Loaded");
    EXPECT_EQ(before.dialogs->asked.back().filter, (std::vector<FileType> { { "SpColour File", "*.sch" } }));
    before.choose(cg, "Button1");
    after.choose(cg, "Button1");
    after.choose(sch, "Button3");
    EXPECT_EQ(screen(before), screen(after));
    EXPECT_EQ(before.text("Panel5"), "000F");
    EXPECT_EQ(before.text("Button3"), "Ocean && Sky"); // shown as "Ocean & Sky", no access key
    EXPECT_TRUE(before.checked("CheckBox3"));
    EXPECT_EQ(before.form->state().slotStyleName(2), "Ocean & Sky");
}

TEST(SlotLoad, SameFileInSeveralSlotsAndReloadClosesTheFirst)
{
    fixtures::TempDir dir;
    const std::string a = dir.write("a.sch", fixtures::spColour("Alpha"));
    const std::string b = dir.write("b.sch", fixtures::spColour("Beta"));
    Harness h;
    h.choose(a, "Button2");
    h.choose(a, "Button7");
    EXPECT_EQ(h.text("Button2"), "Alpha");
    EXPECT_EQ(h.text("Button7"), "Alpha");
    h.find<QCheckBox>("CheckBox2")->setChecked(false);
    h.choose(b, "Button2");
    EXPECT_TRUE(h.checked("CheckBox2")); // checked again by the load
    EXPECT_FALSE(anotherCommandCouldReplace(a)); // slot 6 still holds it
    h.click("Button17");
    EXPECT_TRUE(anotherCommandCouldReplace(a));
}

TEST(SlotLoad, InvalidFileEmptiesALoadedSlot)
{
    fixtures::TempDir dir;
    Harness h;
    h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
    const std::string good = dir.write("good.sch", fixtures::spColour("Good"));
    h.choose(good, "Button4");
    h.choose(dir.write("bad.sch", fixtures::spColour("Bad", 0, 304, "sch")), "Button4");
    EXPECT_EQ(h.dialogs->last(), "Not a SpColour file!\r\n\r\nPlease Reload File");
    EXPECT_EQ(h.text("Button4"), "Click To Load File");
    EXPECT_FALSE(h.checked("CheckBox4"));
    EXPECT_EQ(h.text("Panel7"), "Awaiting SpColour File");
    EXPECT_FALSE(h.form->state().slotLoaded(3));
    EXPECT_TRUE(anotherCommandCouldReplace(good));
    EXPECT_TRUE(anotherCommandCouldReplace(dir.file("bad.sch")));
}

TEST(SlotLoad, ShortFileKeepsTheSlot)
{
    fixtures::TempDir dir;
    Harness h;
    const std::string good = dir.write("good.sch", fixtures::spColour("Good", 0x11));
    h.choose(good, "Button2");
    h.find<QCheckBox>("CheckBox2")->setChecked(false);
    const QStringList before = screen(h);
    h.choose(dir.write("short.sch", fixtures::spColour("Short", 0x22, 303)), "Button2");
    EXPECT_EQ(h.dialogs->last(), "Stream read error");
    EXPECT_EQ(screen(h), before);
    EXPECT_EQ(h.form->state().slotData(1)[1], 0x11);
    EXPECT_FALSE(anotherCommandCouldReplace(good));
}

// ---------------------------------------------------------------- resets

TEST(Resets, Cg15ResetKeepsTheSlots)
{
    fixtures::TempDir dir;
    Harness h;
    const std::string cg = dir.write("fw.smg", fixtures::cg15());
    h.choose(cg, "Button1");
    h.choose(dir.write("s.sch", fixtures::spColour("Style")), "Button5");
    h.click("Button11");
    EXPECT_EQ(h.text("Panel1"), "CG15 Not Loaded");
    EXPECT_EQ(texts(h, leftPanels), notLoaded);
    EXPECT_EQ(texts(h, rightPanels), notLoaded);
    EXPECT_FALSE(h.checked("CheckBox1"));
    EXPECT_FALSE(h.find<QLabel>("Panel14")->isVisibleTo(h.form.get()));
    EXPECT_EQ(h.text("Button5"), "Style");
    EXPECT_TRUE(h.checked("CheckBox5"));
    EXPECT_TRUE(anotherCommandCouldReplace(cg));
    h.choose(cg, "Button1");
    EXPECT_EQ(h.text("Panel9"), "BEEF");
}

TEST(Resets, SlotResetWithAndWithoutCg15)
{
    fixtures::TempDir dir;
    const std::string sch = dir.write("s.sch", fixtures::spColour("Style"));
    Harness h;
    h.choose(sch, "Button6");
    h.click("Button16");
    // With no CG15 file the emptied slot says so; with one, further down, it waits for a style and
    // keeps the name Tangy on the left.
    EXPECT_EQ(h.text("Panel11"), "CG15 Not Loaded");
    EXPECT_EQ(h.text("Button6"), "Click To Load File");
    EXPECT_FALSE(h.checked("CheckBox6"));
    h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
    h.choose(sch, "Button6");
    h.click("Button16");
    EXPECT_EQ(h.text("Panel11"), "Awaiting SpColour File");
    EXPECT_EQ(h.text("Panel10"), "Tangy");
    // An empty slot's reset changes nothing, even a box the user checked.
    h.find<QCheckBox>("CheckBox6")->setChecked(true);
    h.click("Button16");
    EXPECT_TRUE(h.checked("CheckBox6"));
}

TEST(Resets, FullResetReturnsToTheStartState)
{
    fixtures::TempDir dir;
    dir.write("MultiFontInfo.Data", fixtures::multiFont());
    Harness fresh;
    Harness h;
    h.form->onActivate();
    fresh.form->onActivate();
    const std::string cg = dir.write("fw.smg", fixtures::cg15());
    const std::string sch = dir.write("s.sch", fixtures::spColour("Style"));
    h.choose(cg, "Button1");
    for (const char* button : loadButtons)
        h.choose(sch, button);
    h.find<QCheckBox>("CheckBox8")->setChecked(false);
    h.find<QCheckBox>("CheckBox9")->setChecked(true);
    h.find<QCheckBox>("CheckBox10")->setChecked(true);
    h.click("Button18");
    EXPECT_EQ(screen(h), screen(fresh));
    EXPECT_TRUE(h.checked("CheckBox8"));
    EXPECT_FALSE(h.checked("CheckBox9"));
    EXPECT_TRUE(h.find<QCheckBox>("CheckBox9")->isEnabled());
    EXPECT_FALSE(h.checked("CheckBox10"));
    EXPECT_TRUE(anotherCommandCouldReplace(cg));
    EXPECT_TRUE(anotherCommandCouldReplace(sch));
    EXPECT_FALSE(h.form->state().cg15Stream().has_value());
    h.click("Button18"); // with nothing loaded, the same again
    EXPECT_EQ(screen(h), screen(fresh));
}

} // namespace
