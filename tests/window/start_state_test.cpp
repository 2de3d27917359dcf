#include "window/fake_dialogs.h"

#include "support/temp_dir.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

struct Control {
    const char* name;
    int left, top, width, height;
    const char* caption;
};

// The design, written out again here so that a slip in either copy shows.
const Control design[] = {
    { "Image3", 144, 0, 300, 40, nullptr },
    { "Image2", 520, 24, 164, 350, nullptr },
    { "Label4", 8, 48, 125, 14, "Firmware Name in File" },
    { "Panel1", 8, 67, 136, 24, "CG15 Not Loaded" },
    { "CheckBox1", 152, 67, 57, 24, "Backup" },
    { "Button1", 216, 67, 133, 24, "Load CG15 File" },
    { "Button11", 352, 67, 48, 24, "Reset" },
    { "Button18", 408, 67, 111, 24, "Full Program Reset" },
    { "Label1", 7, 120, 138, 14, "Overwrite Colour Style ?" },
    { "Label2", 232, 120, 110, 14, "With Colour Style ?" },
    { "Label3", 420, 120, 93, 14, "Dnp.prf StringID" },
    { "Panel2", 8, 144, 136, 25, "CG15 Not Loaded" },
    { "CheckBox2", 152, 144, 57, 25, "Backup" },
    { "Button2", 216, 144, 133, 25, "Click To Load File" },
    { "Button12", 352, 144, 48, 25, "Reset" },
    { "Panel3", 408, 144, 113, 25, "CG15 Not Loaded" },
    { "Panel4", 9, 177, 136, 23, "CG15 Not Loaded" },
    { "CheckBox3", 152, 177, 57, 23, "Backup" },
    { "Button3", 216, 177, 133, 25, "Click To Load File" },
    { "Button13", 352, 177, 48, 25, "Reset" },
    { "Panel5", 408, 177, 113, 23, "CG15 Not Loaded" },
    { "Panel6", 9, 210, 136, 23, "CG15 Not Loaded" },
    { "CheckBox4", 152, 210, 57, 25, "Backup" },
    { "Button4", 216, 210, 133, 25, "Click To Load File" },
    { "Button14", 352, 210, 48, 25, "Reset" },
    { "Panel7", 408, 210, 113, 23, "CG15 Not Loaded" },
    { "Panel8", 9, 243, 136, 23, "CG15 Not Loaded" },
    { "CheckBox5", 152, 243, 57, 23, "Backup" },
    { "Button5", 216, 243, 133, 25, "Click To Load File" },
    { "Button15", 352, 243, 48, 25, "Reset" },
    { "Panel9", 408, 243, 113, 23, "CG15 Not Loaded" },
    { "Panel10", 9, 278, 136, 23, "CG15 Not Loaded" },
    { "CheckBox6", 152, 278, 57, 23, "Backup" },
    { "Button6", 216, 278, 133, 23, "Click To Load File" },
    { "Button16", 352, 276, 48, 25, "Reset" },
    { "Panel11", 408, 278, 113, 23, "CG15 Not Loaded" },
    { "Panel12", 9, 311, 136, 23, "CG15 Not Loaded" },
    { "CheckBox7", 152, 309, 57, 25, "Backup" },
    { "Button7", 216, 311, 133, 23, "Click To Load File" },
    { "Button17", 352, 309, 48, 25, "Reset" },
    { "Panel13", 408, 311, 113, 23, "CG15 Not Loaded" },
    { "CheckBox8", 9, 352, 196, 13, "Store Colour Style Name In CG15 File" },
    { "CheckBox9", 216, 352, 135, 13, "Also Patch For MultiFont" },
    { "CheckBox10", 361, 352, 156, 13, "Also Patch For Blank Screen" },
    { "Button8", 8, 377, 326, 25, "&Patch CG15 File" },
    { "Button9", 344, 377, 177, 25, "&Create FPA Patch" },
    { "Button10", 544, 377, 119, 25, "E&xit" },
    { "Label7", 8, 32, 513, 14, nullptr },
    { "Label6", 8, 104, 513, 14, nullptr },
    { "Label8", 8, 328, 513, 14, nullptr },
    { "Label5", 8, 360, 677, 14, nullptr },
};

TEST(StartState, EveryControlOfTheDesign)
{
    Harness h;
    EXPECT_EQ(h.form->windowTitle(), "Tintwright - By Larkmoor");
    EXPECT_EQ(h.form->objectName(), "Form1");
    EXPECT_EQ(h.find<QMenuBar>("MainMenu1"), h.form->menuBar());
    EXPECT_EQ(h.form->centralWidget()->size(), QSize(689, 410));
    for (const Control& c : design) {
        SCOPED_TRACE(c.name);
        auto* w = h.find<QWidget>(c.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), QRect(c.left, c.top, c.width, c.height));
        if (c.caption) {
            EXPECT_EQ(h.text(c.name), c.caption);
        }
    }
    for (const char* rule : { "Label5", "Label6", "Label7", "Label8" })
        EXPECT_TRUE(h.text(rule).trimmed().isEmpty());
    EXPECT_EQ(h.text("Label9"), "Label9");
    EXPECT_EQ(h.text("Label10"), "Label10");
    EXPECT_TRUE(h.find<QLabel>("Panel14")->isHidden());
    for (const char* box : { "CheckBox1", "CheckBox2", "CheckBox7", "CheckBox9", "CheckBox10" })
        EXPECT_FALSE(h.checked(box)) << box;
    EXPECT_TRUE(h.checked("CheckBox8"));
    EXPECT_FALSE(h.find<QCheckBox>("CheckBox9")->isEnabled());
    EXPECT_EQ(h.find<QLabel>("Image2")->pixmap().size(), QSize(164, 350));
    EXPECT_EQ(h.find<QLabel>("Image3")->pixmap().size(), QSize(300, 50));
    EXPECT_EQ(h.form->windowIcon().availableSizes().value(0), QSize(64, 64));
}

TEST(StartState, ScreenReadersReadTheCaptions)
{
    fixtures::TempDir dir;
    Harness h;
    const auto name = [&h](const char* control) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(h.find<QWidget>(control));
        return a ? a->text(QAccessible::Name) : QString();
    };
    EXPECT_EQ(name("Button1"), "Load CG15 File");
    EXPECT_EQ(name("Button8"), "Patch CG15 File");
    EXPECT_EQ(name("CheckBox8"), "Store Colour Style Name In CG15 File");
    EXPECT_EQ(name("Panel3"), "CG15 Not Loaded");
    h.choose(dir.write("s.sch", fixtures::spColour("Ocean & Sky")), "Button2");
    EXPECT_EQ(name("Button2"), "Ocean & Sky");
}

TEST(StartState, MenuItemsAndAccessKeys)
{
    Harness h;
    QStringList bar;
    for (QAction* a : h.form->menuBar()->actions())
        bar << a->text();
    EXPECT_EQ(bar, (QStringList { "&File", "&Patch CG15 File", "&Create FPA Patch", "&About" }));
    QStringList file;
    for (QAction* a : h.find<QMenu>("MenuItem1")->actions())
        file << a->text();
    EXPECT_EQ(file,
        (QStringList { QString::fromUtf8("Chec&k FPA Patch\u2026"), QString::fromUtf8("&Apply FPA Patch\u2026"),
            "Create FPA Patch With &Undo", "", "E&xit" }));
    for (const char* item : { "MenuItem2", "MenuItem3", "MenuItem4", "MenuItem5" })
        EXPECT_NE(h.find<QAction>(item), nullptr) << item;
}

TEST(StartState, TabOrderAndFocus)
{
    Harness h;
    h.form->show();
    QApplication::setActiveWindow(h.form.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
    EXPECT_EQ(QApplication::focusWidget(), h.find<QWidget>("Button1"));
    QStringList order;
    QWidget* w = h.find<QWidget>("Button1");
    for (int i = 0; i < 28; ++i, w = w->nextInFocusChain()) {
        while (w->focusPolicy() == Qt::NoFocus)
            w = w->nextInFocusChain();
        order << w->objectName();
    }
    const QStringList expected { "Button1", "Button11", "Button2", "Button12", "Button3", "Button13", "Button4",
        "Button14", "Button5", "Button15", "Button6", "Button16", "Button7", "Button17", "Button8", "CheckBox1",
        "Button9", "Button10", "CheckBox2", "CheckBox3", "CheckBox4", "CheckBox5", "CheckBox6", "CheckBox7",
        "CheckBox8", "CheckBox9", "CheckBox10", "Button18" };
    EXPECT_EQ(order, expected);
}

TEST(StartState, ActivationSetsVersionsAndEnablesMultiFontOnly)
{
    fixtures::TempDir dir;
    Harness h;
    h.form->onActivate();
    EXPECT_EQ(h.text("Label9"), "Internal  Version No:- 3.0.0.1");
    EXPECT_EQ(h.text("Label10"), "External Version No:- 1.0.0.0");
    QCheckBox* multiFont = h.find<QCheckBox>("CheckBox9");
    EXPECT_FALSE(multiFont->isEnabled());
    // The greyed box says why it is greyed, in the words of the command line.
    EXPECT_TRUE(multiFont->toolTip().contains("Offered when the current folder holds MultiFontInfo.Data with its "
                                              "&quot;MFD&quot; signature\nNow: MultiFontInfo.Data: cannot open: No "
                                              "such file or directory"))
        << multiFont->toolTip().toStdString();
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 240, "MFd"));
    h.form->onActivate();
    EXPECT_FALSE(multiFont->isEnabled());
    EXPECT_TRUE(multiFont->toolTip().contains("Now: MultiFontInfo.Data: not a MultiFont data file: no "
                                              "&quot;MFD&quot; signature at offsets 0, 5 and 9"))
        << multiFont->toolTip().toStdString();
    dir.write("MultiFontInfo.Data", fixtures::multiFont());
    h.form->onActivate();
    EXPECT_TRUE(h.find<QCheckBox>("CheckBox9")->isEnabled());
    EXPECT_TRUE(multiFont->toolTip().isEmpty());
    EXPECT_FALSE(h.checked("CheckBox9"));
    ::unlink("MultiFontInfo.Data");
    h.form->onActivate(); // never disabled again
    EXPECT_TRUE(h.find<QCheckBox>("CheckBox9")->isEnabled());
    EXPECT_TRUE(h.dialogs->shown.empty());
}

TEST(StartState, ShowingTheWindowActivatesIt)
{
    Harness h;
    h.form->show();
    QApplication::setActiveWindow(h.form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(h.form.get()));
    EXPECT_EQ(h.text("Label9"), "Internal  Version No:- 3.0.0.1");
}

TEST(StartState, AboutShowsFiveLines)
{
    Harness h;
    h.form->onActivate();
    h.form->aboutAction->trigger();
    ASSERT_EQ(h.dialogs->shown.size(), 1u);
    EXPECT_EQ(h.dialogs->last(),
        "Tintwright\r\nMade by Larkmoor, 2026\r\n"
        "Replaces the colour styles of CG15 firmware files\r\n"
        "Internal  Version No:- 3.0.0.1\r\nExternal Version No:- 1.0.0.0");
    EXPECT_EQ(h.dialogs->last().count("\r\n"), 4);
    EXPECT_EQ(h.dialogs->shown.back().kind, MessageKind::Result);
}

TEST(StartState, ExitFromButtonAndMenu)
{
    for (const char* how : { "button", "menu" }) {
        Harness h;
        h.form->show();
        if (std::string(how) == "button")
            h.click("Button10");
        else
            h.form->exitAction->trigger();
        EXPECT_FALSE(h.form->isVisible()) << how;
    }
}

} // namespace
