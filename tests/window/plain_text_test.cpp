// Names from files and paths show as characters: never as markup, never
// decoded the wrong way.
#include "window/fake_dialogs.h"

#include "app/display_text.h"
#include "support/temp_dir.h"

#include <QFile>
#include <QLabel>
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
    shape.names[2] = "\x85" "Caf\xE9\x7F";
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
        QByteArray message;
        QString shown;
    } cases[] = {
        { "Unable to open file \"/home/a/Caf\xC3\xA9/none.smg\"",
            QString::fromUtf8("Unable to open file \"/home/a/Caf\xC3\xA9/none.smg\"") },
        { "Unable to create file \"/tmp/\xE6\x97\xA5\xE6\x9C\xAC.tmp\"",
            QString::fromUtf8("Unable to create file \"/tmp/\xE6\x97\xA5\xE6\x9C\xAC.tmp\"") },
        // A style backup named after a style name from a file: Latin-1.
        { "Unable to create file \"\xC9t\xE9.sch\"", QString::fromLatin1("Unable to create file \"\xC9t\xE9.sch\"") },
        // Other texts are the program's own bytes, Latin-1, "\r\n" a break.
        { "Not a DRM (CG15) file!\r\n\r\nPlease Reload File", "Not a DRM (CG15) file!\n\nPlease Reload File" },
        { "\"$1\xC3\xA9\" is an invalid integer", QString::fromLatin1("\"$1\xC3\xA9\" is an invalid integer") },
        { "Unable to open file \"", "Unable to open file \"" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(messageText(c.message), c.shown) << c.message.toStdString();
}

TEST(PlainText, ErrorForAFolderWithAnAccentedName)
{
    fixtures::TempDir dir;
    const std::string folder = dir.file("Caf\xC3\xA9");
    ::mkdir(folder.c_str(), 0755);
    Harness h;
    h.choose(folder + "/none.smg", "Button1");
    ASSERT_TRUE(h.dialogs->shown.back().isError);
    EXPECT_EQ(messageText(h.dialogs->last()),
        "Unable to open file \"" + QFile::decodeName(QByteArray::fromStdString(folder)) + "/none.smg\"");
    EXPECT_TRUE(messageText(h.dialogs->last()).contains(QString::fromUtf8("Caf\xC3\xA9/")));
}

} // namespace
