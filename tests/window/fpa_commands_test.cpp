// The File menu's FPA items: Check FPA Patch shows its report and changes
// nothing, Apply FPA Patch patches as a patch does and resets, Create FPA
// Patch With Undo writes the script and its undo and resets.
#include "window/fake_dialogs.h"

#include "support/temp_dir.h"
#include "texts/texts.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

using fixtures::Bytes;

Bytes bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

const std::string header = "[Patch_Info]\r\nFirmware=TW_TEST_01\r\nApplyTo=CG15\r\n[Patch_Code]\r\n";

TEST(FpaItems, NeedALoadedCg15File)
{
    fixtures::TempDir dir;
    Harness h;
    for (QAction* item : { h.form->checkFpaAction, h.form->applyFpaAction }) {
        item->trigger();
        EXPECT_EQ(h.dialogs->last(), tw::words::tr(tw::texts::nothingToCheckFpa));
    }
    EXPECT_TRUE(h.dialogs->asked.empty());
    h.form->createFpaWithUndoAction->trigger();
    EXPECT_EQ(h.dialogs->last(), tw::words::tr(tw::texts::nothingForFpa));
    EXPECT_TRUE(fixtures::listFolder(dir.path()).empty());
}

TEST(FpaItems, CreateWithUndoNamesTheUndoAndResets)
{
    fixtures::TempDir dir;
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    Harness h;
    h.choose(cg, "Button1");
    h.choose(dir.write("a.sch", fixtures::spColour("A", 0x01)), "Button2");
    h.form->createFpaWithUndoAction->trigger();
    EXPECT_EQ(h.dialogs->last(),
        "Patch File Created Use Flash & Backup To Apply\r\n\r\nUndo Patch File Created: ColourStyle-Undo.fpa\r\n\r\n"
        "Dont Forget to update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset");
    EXPECT_EQ(fixtures::listFolder(dir.path()),
        (std::vector<std::string> { "ColourStyle-Undo.fpa", "ColourStyle.fpa", "a.sch", "fw.smg" }));
    const Bytes undo = fixtures::readFile(dir.file("ColourStyle-Undo.fpa"));
    EXPECT_NE(std::string(undo.begin(), undo.end()).find("Description=Undo Colour Style Patch\r\n"), std::string::npos);
    EXPECT_EQ(fixtures::readFile(cg), original);
    EXPECT_FALSE(h.form->state().cg15Loaded());
}

TEST(FpaItems, CheckShowsTheReportAndChangesNothing)
{
    fixtures::TempDir dir;
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    const std::string good = dir.write("good.fpa", bytes(header + "C86:00"));
    const std::string other = dir.write("other.fpa", bytes("[Patch_Code]\r\n10:00"));
    Harness h;
    h.choose(cg, "Button1");
    h.dialogs->answers.push_back(QString::fromLocal8Bit(good.c_str()));
    h.form->checkFpaAction->trigger();
    ASSERT_EQ(h.dialogs->asked.back().name, "OpenDialog8");
    EXPECT_EQ(h.dialogs->asked.back().filter.front(), (FileType { "FPA Patch File", "*.fpa" }));
    EXPECT_TRUE(h.dialogs->last().startsWith(
        QByteArray::fromStdString("FPA Patch Suits This CG15 File\r\n\r\nscript         " + good + "\r\n")))
        << h.dialogs->last().toStdString();
    EXPECT_EQ(h.dialogs->shown.back().kind, MessageKind::Result);

    h.dialogs->answers.push_back(QString::fromLocal8Bit(other.c_str()));
    h.form->checkFpaAction->trigger();
    const QByteArray told = h.dialogs->last();
    EXPECT_TRUE(told.startsWith("FPA Patch Does Not Suit This CG15 File\r\n\r\n")) << told.toStdString();
    EXPECT_TRUE(told.endsWith(QByteArray::fromStdString("\r\n" + other + ": it names no target (no ApplyTo= line)")))
        << told.toStdString();
    EXPECT_EQ(h.dialogs->shown.back().kind, MessageKind::Warning);
    EXPECT_TRUE(h.form->state().cg15Loaded());
    EXPECT_EQ(fixtures::readFile(cg), original);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "fw.smg", "good.fpa", "other.fpa" }));
}

TEST(FpaItems, ApplyPatchesKeepsTheBakAndResets)
{
    fixtures::TempDir dir;
    const Bytes original = fixtures::cg15();
    const std::string cg = dir.write("fw.smg", original);
    const std::string good = dir.write("good.fpa", bytes(header + "C86:00"));
    const std::string other = dir.write("other.fpa", bytes("[Patch_Code]\r\n10:00"));
    Harness h;
    h.choose(cg, "Button1");

    // A script that does not suit the file: refused, nothing changed, no reset.
    h.dialogs->answers.push_back(QString::fromLocal8Bit(other.c_str()));
    h.form->applyFpaAction->trigger();
    EXPECT_TRUE(h.dialogs->shown.back().isError);
    EXPECT_EQ(h.dialogs->last(), tw::words::tr(tw::texts::fpaUnfit));
    EXPECT_EQ(fixtures::readFile(cg), original);
    EXPECT_TRUE(h.form->state().cg15Loaded());

    h.dialogs->answers.push_back(QString::fromLocal8Bit(good.c_str()));
    h.form->applyFpaAction->trigger();
    EXPECT_EQ(h.dialogs->last(), tw::words::tr(tw::texts::patched));
    Bytes expected = original;
    expected[0xC86] = 0;
    EXPECT_EQ(fixtures::readFile(cg), expected);
    EXPECT_EQ(fixtures::readFile(dir.file("fw.Bak")), original);
    EXPECT_FALSE(h.form->state().cg15Loaded());
    EXPECT_EQ(h.text("Panel1"), "CG15 Not Loaded");
}

// Each item is reached from the keyboard, Alt+F then its key, and is named
// by its text.
TEST(FpaItems, KeyboardPathsAndNames)
{
    struct Item {
        const char* name;
        Qt::Key key;
        QString text;
    } items[] = {
        { "MenuItem6", Qt::Key_K, QString::fromUtf8("Chec&k FPA Patch\u2026") },
        { "MenuItem7", Qt::Key_A, QString::fromUtf8("&Apply FPA Patch\u2026") },
        { "MenuItem8", Qt::Key_U, "Create FPA Patch With &Undo" },
    };
    for (const Item& item : items) {
        Harness h;
        auto* action = h.find<QAction>(item.name);
        ASSERT_NE(action, nullptr) << item.name;
        EXPECT_EQ(action->text(), item.text);
        h.form->show();
        QApplication::setActiveWindow(h.form.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
        QTest::keyClick(h.form.get(), Qt::Key_F, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&h] { return h.form->fileMenu->isVisible(); }, 2000));
        QTest::keyClick(h.form->fileMenu, item.key);
        ASSERT_TRUE(QTest::qWaitFor([&h] { return !h.dialogs->shown.empty(); }, 2000)) << item.name;
        EXPECT_EQ(h.dialogs->last(),
            item.key == Qt::Key_U ? tw::words::tr(tw::texts::nothingForFpa)
                                  : tw::words::tr(tw::texts::nothingToCheckFpa));
    }
}

} // namespace
