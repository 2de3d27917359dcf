// Names from files and paths show as characters: never as markup, never
// decoded the wrong way.
#include "window/fake_dialogs.h"

#include "app/display_text.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QLabel>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{

TEST(PlainText, NamesWithMarkupShowTheirCharacters)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.firmwareName = "<i>fw</i>";
    shape.names[3] = "<b>Jade</b>";
    Harness h;
    h.choose(dir.write("fw.smg", fixtures::cg15(shape)), "Button1");
    h.choose(dir.write("s.sch", fixtures::spColour("<b>Bold</b>")), "Button5");
    for (const auto& [name, shown] : { std::pair { "Panel1", "<i>fw</i>" }, std::pair { "Panel8", "<b>Jade</b>" } }) {
        auto* panel = h.find<QLabel>(name);
        EXPECT_EQ(panel->text(), shown);
        EXPECT_EQ(panel->textFormat(), Qt::PlainText) << name;
        // Drawn as markup, "<b>Jade</b>" would be only as wide as "Jade".
        EXPECT_GE(panel->sizeHint().width(), panel->fontMetrics().horizontalAdvance(panel->text())) << name;
    }
    EXPECT_EQ(h.text("Button5"), "<b>Bold</b>");
    for (QLabel* label : h.form->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
}

TEST(PlainText, ControlBytesInNamesShowAsTheOtherFrontsShowThem)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.firmwareName = "fw\n02";
    shape.names[0] = "Two\rLines";
    shape.names[2] = "\x85"
                     "Caf\xE9\x7F";
    Harness h;
    h.choose(dir.write("fw.smg", fixtures::cg15(shape)), "Button1");
    h.choose(dir.write("s.sch", fixtures::spColour("Tab\tbed")), "Button2");
    EXPECT_EQ(h.text("Panel1"), "fw?02");
    EXPECT_EQ(h.text("Panel2"), "Two?Lines");
    EXPECT_EQ(h.text("Panel6"), QString::fromUtf8("?Caf\xC3\xA9?"));
    EXPECT_EQ(h.text("Button2"), "Tab?bed");
}

TEST(PlainText, PathsShowAsTheFileSystemNamesThem)
{
    struct Case {
        tw::Error error;
        QString shown;
    } cases[] = {
        { tw::Error::cannotOpen("/home/a/Caf\xC3\xA9/none.smg", ENOENT),
            QString::fromUtf8("Unable to open file \"/home/a/Caf\xC3\xA9/none.smg\"") },
        { tw::Error::cannotCreate("/tmp/\xE6\x97\xA5\xE6\x9C\xAC.tmp", EACCES),
            QString::fromUtf8("Unable to create file \"/tmp/\xE6\x97\xA5\xE6\x9C\xAC.tmp\"") },
        // A style backup named after a style name from a file: Latin-1.
        { tw::Error::cannotCreate("\xC9t\xE9.sch", EINVAL),
            QString::fromLatin1("Unable to create file \"\xC9t\xE9.sch\"") },
        { tw::OutputIsInput("/tmp/Caf\xC3\xA9.Bak"),
            QString::fromUtf8("Unable to create file \"/tmp/Caf\xC3\xA9.Bak\"") },
        // A control byte in a path shows as "?", as in every other text.
        { tw::Error::cannotOpen("/tmp/\x1B[5mX.smg", ENOENT), "Unable to open file \"/tmp/?[5mX.smg\"" },
        { tw::Error::cannotCreate("\x9B[1m\xE9.sch", EINVAL),
            QString::fromLatin1("Unable to create file \"?[1m\xE9.sch\"") },
        // Other texts are the program's own bytes, Latin-1, "\r\n" a break.
        { tw::Error("Not a DRM (CG15) file!\r\n\r\nPlease Reload File"),
            "Not a DRM (CG15) file!\n\nPlease Reload File" },
        { tw::Error::invalidInteger("$1\xC3\xA9"), QString::fromLatin1("\"$1\xC3\xA9\" is an invalid integer") },
        // A text that only looks like one naming a file is shown as it stands.
        { tw::Error("Unable to open file \"\xC3\xA9\""), QString::fromLatin1("Unable to open file \"\xC3\xA9\"") },
        { tw::Error("Unable to open file \""), "Unable to open file \"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorText(c.error), c.shown) << c.error.what();
    EXPECT_EQ(messageText("Not a DRM (CG15) file!\r\n\r\nPlease Reload File"),
        "Not a DRM (CG15) file!\n\nPlease Reload File");
    EXPECT_EQ(messageText("Caf\xC3\xA9"), QString::fromLatin1("Caf\xC3\xA9"));
    EXPECT_EQ(messageText("Two\r\nlines\x1B[5m\x85"), "Two\nlines?[5m?");
}

TEST(PlainText, ErrorForAFolderWithAnAccentedName)
{
    fixtures::TempDir dir;
    const std::string folder = dir.file("Caf\xC3\xA9");
    ::mkdir(folder.c_str(), 0755);
    Harness h;
    h.choose(folder + "/none.smg", "Button1");
    ASSERT_TRUE(h.dialogs->shown.back().isError);
    EXPECT_EQ(h.dialogs->shown.back().display,
        "Unable to open file \"" + QFile::decodeName(QByteArray::fromStdString(folder)) + "/none.smg\"");
    EXPECT_TRUE(h.dialogs->shown.back().display.contains(QString::fromUtf8("Caf\xC3\xA9/")));
}

// What the window shows of a file it could not open, as the user chose it.
TEST(PlainText, ErrorForAFileWithAControlByteInItsName)
{
    fixtures::TempDir dir;
    Harness h;
    h.choose(dir.file("\x1B]0;owned\a.smg"), "Button1");
    ASSERT_TRUE(h.dialogs->shown.back().isError);
    EXPECT_EQ(h.dialogs->shown.back().display,
        "Unable to open file \"" + QFile::decodeName(QByteArray::fromStdString(dir.path())) + "/?]0;owned?.smg\"");
}

} // namespace
