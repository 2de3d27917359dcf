// The window in another language: every text it shows comes from the
// catalog, every caption fits its control, a longer caption widens the
// window instead of being clipped, and the toolkit's own words agree.
#include "window/fake_dialogs.h"
#include "window/test_catalogs.h"

#include "app/caption_fit.h"
#include "app/command_line.h"
#include "app/toolkit_words.h"
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "texts/catalog.h"
#include "texts/catalog_language.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sstream>

namespace
{

// Texts that are names, the same in every language: the program's, the
// maker's and the default style names shown in the slot rows' hints.
const QStringList names {
    "Tintwright",
    "Larkmoor",
    "Moto",
    "Silver",
    "Midnight",
    "Jade",
    "Tangy",
    "Solar",
    "Label",
};

// A few of a translator's longer words, with the window's contexts, and a
// sentence of the About box.
const char* const longGerman = R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de\n"
"Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "Button11"
msgid "Reset"
msgstr "Zurücksetzen"

msgctxt "Button18"
msgid "Full Program Reset"
msgstr "Programm vollständig zurücksetzen"

msgctxt "CheckBox1"
msgid "Backup"
msgstr "Sicherungskopie"

msgctxt "Panel3"
msgid "Awaiting SpColour File"
msgstr "Wartet auf eine SpColour-Datei"

msgctxt "Label3"
msgid "Dnp.prf StringID"
msgstr "Zeichenketten-ID in Dnp.prf"

msgctxt "MenuItem1"
msgid "&File"
msgstr "&Datei"

msgid "Made by Larkmoor, 2026"
msgstr "Hergestellt von Larkmoor, 2026"
)";

// The catalogs the window is tried under: each the build compiled (the
// languages in po/ and the pseudo-language) and the long German words above.
std::vector<std::string> catalogNames()
{
    std::vector<std::string> found = catalogs::builtLanguages();
    found.push_back("longGerman");
    return found;
}

std::string catalogBytes(const std::string& name, std::string& why)
{
    if (name == "longGerman")
        return catalogs::compiled(longGerman, why);
    return catalogs::builtCatalog(name, why);
}

// Every window made while one is alive speaks the catalog's language.
class InLanguage
{
public:
    explicit InLanguage(const std::string& bytes) { ok_ = tw::words::useCatalog(bytes); }
    ~InLanguage() { tw::words::useCatalog(""); }
    InLanguage(const InLanguage&) = delete;
    InLanguage& operator=(const InLanguage&) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

QWidget* client(const Harness& h)
{
    return h.form->centralWidget();
}

// The controls that show words or a picture; the rules are decoration that
// lies across other controls by design.
std::vector<QWidget*> solidControls(const Harness& h)
{
    std::vector<QWidget*> solid;
    for (QWidget* w : client(h)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const auto* label = qobject_cast<QLabel*>(w);
        if (w->isVisible() && !(label != nullptr && label->pixmap().isNull() && label->text().trimmed().isEmpty()))
            solid.push_back(w);
    }
    return solid;
}

QString shownText(QWidget* w)
{
    if (auto* label = qobject_cast<QLabel*>(w))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        return button->text();
    return {};
}

// The text without its access key's "&", as it is drawn.
QString drawn(QString text)
{
    for (qsizetype at = text.indexOf('&'); at >= 0 && at + 1 < text.size(); at = text.indexOf('&', at + 1))
        text.remove(at, 1);
    return text;
}

// How many pixels of `w`'s text lie outside the room its style gives it:
// the text's advance against the contents of the button, the box's
// caption or the label, measured here apart from the window's own fitting.
// One pixel may go, the faint edge of a last stroke.
int clippedPixels(QWidget* w)
{
    const QString text = drawn(shownText(w));
    if (text.isEmpty())
        return 0;
    const QFontMetrics metrics(w->font());
    int room = 0;
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.features |= QStyleOptionButton::AutoDefaultButton;
        room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
    } else if (auto* box = qobject_cast<QCheckBox*>(w)) {
        QStyleOptionButton option;
        option.initFrom(box);
        room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box).width();
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        room = label->contentsRect().width() - 2 * label->margin();
    }
    return std::max(0, metrics.horizontalAdvance(text) - 1 - room);
}

using Overlaps = std::set<std::pair<QString, QString>>;

Overlaps overlapsOf(const Harness& h)
{
    Overlaps found;
    const std::vector<QWidget*> solid = solidControls(h);
    for (QWidget* a : solid)
        for (QWidget* b : solid)
            if (a->objectName() < b->objectName() && a->geometry().intersects(b->geometry()))
                found.insert({ a->objectName(), b->objectName() });
    return found;
}

// The states the window tests reach with only the window's own words on
// its controls: at start, after activation, with a CG15 file and a slot
// loaded (the right panels' "Awaiting SpColour File", the names notice).
struct State {
    const char* name;
    void (*reach)(Harness&, const fixtures::TempDir&);
};
const State states[] = {
    { "start", [](Harness&, const fixtures::TempDir&) {} },
    { "activated", [](Harness& h, const fixtures::TempDir&) { h.form->onActivate(); } },
    { "loaded",
        [](Harness& h, const fixtures::TempDir& dir) {
            h.form->onActivate();
            h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
        } },
    { "stored names",
        [](Harness& h, const fixtures::TempDir& dir) {
            fixtures::Cg15Shape shape;
            shape.names[3] = "Ocean";
            h.choose(dir.write("named.smg", fixtures::cg15(shape)), "Button1");
        } },
    { "full reset",
        [](Harness& h, const fixtures::TempDir& dir) {
            h.choose(dir.write("fw.smg", fixtures::cg15()), "Button1");
            h.click("Button18");
        } },
};

class UnderCatalog : public testing::TestWithParam<std::string>
{
protected:
    void SetUp() override
    {
        std::string why;
        bytes_ = catalogBytes(GetParam(), why);
        if (bytes_.empty())
            GTEST_SKIP() << why;
    }
    std::string bytes_;
};

// No text clipped and nothing overlapping that the design keeps apart, in
// every state; the font never shrinks and the window holds its menu bar.
TEST_P(UnderCatalog, EveryCaptionFits)
{
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        fixtures::TempDir englishDir;
        Harness english;
        english.form->show();
        state.reach(english, englishDir);
        const Overlaps designed = overlapsOf(english);

        const InLanguage language(bytes_);
        ASSERT_TRUE(language.ok());
        fixtures::TempDir dir;
        Harness h;
        h.form->show();
        state.reach(h, dir);
        for (QWidget* w : solidControls(h)) {
            SCOPED_TRACE(w->objectName().toStdString() + ": " + shownText(w).toStdString());
            EXPECT_EQ(clippedPixels(w), 0);
            EXPECT_GE(w->x(), 0);
            EXPECT_LE(w->geometry().right(), client(h)->width() - 1 + 2); // the design's rightmost overlap
            EXPECT_EQ(w->font().pixelSize(), english.find<QWidget>(qPrintable(w->objectName()))->font().pixelSize());
            EXPECT_LE(QFontMetrics(w->font()).height(), w->height());
        }
        for (const auto& pair : overlapsOf(h))
            EXPECT_TRUE(designed.count(pair)) << pair.first.toStdString() << " over " << pair.second.toStdString();
        EXPECT_LE(h.form->menuBar()->sizeHint().width(), h.form->width());
        EXPECT_GE(client(h)->width(), client(english)->width());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Window, UnderCatalog, testing::ValuesIn(catalogNames()), [](const testing::TestParamInfo<std::string>& catalog) {
        std::string name;
        for (const char c : catalog.param)
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

class UnderPseudo : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        bytes_ = catalogs::builtCatalog("en@pseudo", why);
        if (bytes_.empty())
            GTEST_SKIP() << why;
    }
    std::string bytes_;
};

// Under the pseudo-language a word of plain English on the window is a text
// that escapes the catalog: captions, menus, the title, tooltips and what
// screen readers say, the open dialogs and the About box.
TEST_F(UnderPseudo, NoTextOfTheWindowEscapesTheCatalog)
{
    const InLanguage language(bytes_);
    ASSERT_TRUE(language.ok());
    for (const State& state : states) {
        SCOPED_TRACE(state.name);
        if (std::string(state.name) == "loaded" || std::string(state.name) == "stored names")
            continue; // the panels show the file's own names
        fixtures::TempDir dir;
        Harness h;
        state.reach(h, dir);
        std::vector<std::pair<QString, QString>> shown = { { "title", h.form->windowTitle() } };
        for (QWidget* w : client(h)->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name == "CheckBox9")
                continue; // why MultiFont is greyed: the core's words
            shown.push_back({ name, shownText(w) });
            shown.push_back({ name + " description", w->accessibleDescription() });
            shown.push_back({ name + " accessible name", w->accessibleName() });
            if (QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w))
                shown.push_back({ name + " read", a->text(QAccessible::Name) });
        }
        for (QAction* action : h.form->menuBar()->actions() + h.form->fileMenu->actions())
            shown.push_back({ action->objectName(), action->text() });
        h.dialogs->answers = { "" };
        h.click("Button1");
        h.dialogs->answers = { "" };
        h.click("Button2");
        for (const OpenDialogSpec& dialog : h.dialogs->asked) {
            shown.push_back({ dialog.name + " title", dialog.title });
            for (const FileType& type : dialog.filter)
                shown.push_back({ dialog.name + " filter", type.description });
        }
        h.form->onAbout();
        ASSERT_FALSE(h.dialogs->shown.empty());
        shown.push_back({ "About", h.dialogs->shown.back().display });
        for (const auto& [where, text] : shown)
            EXPECT_EQ(catalogs::plainWords(text, names + catalogs::pseudoKeeps()), QStringList())
                << where.toStdString() << ": " << text.toStdString();
    }
}

// A translator learns how much room each caption has: its note gives the
// control's width, or says that the control grows to fit it.
TEST(Captions, EachTellsItsTranslatorItsRoom)
{
    std::string why;
    const std::vector<catalogs::Entry> entries = catalogs::windowEntries(why);
    if (entries.empty())
        GTEST_SKIP() << why;
    bool sawCaption = false;
    for (const catalogs::Entry& e : entries) {
        if (!e.hasContext)
            continue;
        sawCaption = true;
        EXPECT_EQ(e.note.rfind("TRANSLATORS: ", 0), 0u) << e.context << ": " << e.english;
        EXPECT_TRUE(e.note.find(" px ") != std::string::npos || e.note.find("grows to fit") != std::string::npos
            || e.note.find("title") != std::string::npos || e.note.find("screen reader") != std::string::npos)
            << e.context << ": " << e.english << ": " << e.note;
    }
    EXPECT_TRUE(sawCaption);
}

// The window's --help, worded by the catalog, keeps within 80 columns.
TEST_F(UnderPseudo, HelpKeepsWithinEightyColumns)
{
    const InLanguage language(bytes_);
    ASSERT_TRUE(language.ok());
    const QString help = helpText();
    for (const QString& line : help.split('\n')) {
        EXPECT_LE(line.size(), 80) << line.toStdString();
        EXPECT_EQ(catalogs::plainWords(
                      line, QStringList { "tintwright", "cli", "help", "version" } + catalogs::pseudoKeeps()),
            QStringList())
            << line.toStdString();
    }
    const QString refusal = parseArguments({ "--bogus" }).error;
    EXPECT_EQ(refusal, QString::fromUtf8(tw::words::tr("Unknown option '%s'.")).replace("%s", "bogus"));
    EXPECT_NE(refusal, "Unknown option 'bogus'.");
}

// The design's English geometry, and English's help, stay as they are.
TEST(English, HelpIsTheSameByteForByte)
{
    EXPECT_EQ(helpText(),
        "Usage: tintwright [OPTION]... [FILE]\n"
        "Replace the colour styles of a phone's CG15 firmware file (*.smg) with\n"
        "styles from SpColour files (*.sch), in a window.\n"
        "\n"
        "With FILE, the window opens with that CG15 file loaded, as Load CG15 File\n"
        "would load it; its folder becomes the current folder, where the style\n"
        "backups, the FPA patch and MultiFontInfo.Data are written and looked for.\n"
        "\n"
        "Options:\n"
        "  -h, --help     display this help and exit\n"
        "  -v, --version  output version information and exit\n"
        "\n"
        "The same work without a window: tintwright-cli --help\n");
    EXPECT_EQ(parseArguments({ "a.smg", "b.smg" }).error, "Only one CG15 file can be opened.");
    EXPECT_EQ(parseArguments({ "-x", "-y" }).error, "Unknown options: x, y.");
}

class InGerman : public testing::Test
{
protected:
    void SetUp() override
    {
        std::string why;
        bytes_ = catalogs::compiled(longGerman, why);
        if (bytes_.empty())
            GTEST_SKIP() << why;
    }
    std::string bytes_;
};

// A longer caption widens its control by what it lacks; the controls to its
// right keep the design's gaps, and the window widens by the same amount.
TEST_F(InGerman, LongerCaptionsWidenTheWindowAndKeepTheGaps)
{
    Harness english;
    const InLanguage language(bytes_);
    ASSERT_TRUE(language.ok());
    Harness h;
    EXPECT_EQ(h.text("Button11"), QString::fromUtf8("Zurücksetzen"));
    EXPECT_EQ(h.text("Button18"), QString::fromUtf8("Programm vollständig zurücksetzen"));
    EXPECT_EQ(h.text("Button1"), "Load CG15 File"); // a text the catalog lacks stays English
    const auto gap = [](const Harness& of, const char* left, const char* right) {
        return of.find<QWidget>(right)->x() - of.find<QWidget>(left)->geometry().right();
    };
    struct Row {
        const char* left;
        const char* right;
    };
    const Row rows[] = {
        { "Panel1", "CheckBox1" }, // the CG15 row, left to right
        { "CheckBox1", "Button1" },
        { "Button1", "Button11" },
        { "Button11", "Button18" },
        { "Button18", "Image2" },
        { "Panel2", "CheckBox2" }, // a slot row
        { "CheckBox2", "Button2" },
        { "Button2", "Button12" },
        { "Button12", "Panel3" },
        { "Button8", "Button9" }, // the commands
        { "Button9", "Button10" },
    };
    for (const Row& r : rows) {
        // A check box may first take the free room before the next control,
        // down to the gap of three pixels the design keeps.
        if (qobject_cast<QCheckBox*>(h.find<QWidget>(r.left)) != nullptr)
            EXPECT_GE(gap(h, r.left, r.right), 3) << r.left << " to " << r.right;
        else
            EXPECT_EQ(gap(h, r.left, r.right), gap(english, r.left, r.right)) << r.left << " to " << r.right;
    }
    // The headings stay over their columns.
    for (const auto& [heading, column] :
        { std::pair { "Label1", "Panel2" }, std::pair { "Label2", "Button2" }, std::pair { "Label3", "Panel3" } })
        EXPECT_EQ(h.find<QWidget>(heading)->x() - h.find<QWidget>(column)->x(),
            english.find<QWidget>(heading)->x() - english.find<QWidget>(column)->x())
            << heading;
    const int widened = client(h)->width() - client(english)->width();
    EXPECT_GT(widened, 0);
    EXPECT_EQ(h.find<QWidget>("Image2")->x() - english.find<QWidget>("Image2")->x(), widened);
    EXPECT_EQ(h.find<QWidget>("Button10")->x() - english.find<QWidget>("Button10")->x(), widened);
    EXPECT_EQ(h.find<QWidget>("Label5")->width() - english.find<QWidget>("Label5")->width(), widened);
    EXPECT_EQ(h.form->width(), client(h)->width());
    // Columns stay columns: each slot's reset button lies under the CG15 row's.
    for (const char* reset : { "Button12", "Button13", "Button17" }) {
        EXPECT_EQ(h.find<QWidget>(reset)->x(), h.find<QWidget>("Button11")->x()) << reset;
        EXPECT_EQ(h.find<QWidget>(reset)->width(), h.find<QWidget>("Button11")->width()) << reset;
    }
    // The rules still draw their line from end to end, as near as a font's
    // letter spacing goes (steps of 1/64 pixel, for each space).
    for (const char* name : { "Label5", "Label6", "Label7", "Label8" }) {
        auto* rule = h.find<QLabel>(name);
        EXPECT_NEAR(QFontMetricsF(rule->font()).horizontalAdvance(rule->text()), rule->width(),
            1.0 + double(rule->text().size()) / 64)
            << name;
    }
}

// The catalog's words are UTF-8, in the message boxes too.
TEST_F(InGerman, MessagesShowTheCatalogsLetters)
{
    const InLanguage language(bytes_);
    ASSERT_TRUE(language.ok());
    Harness h;
    h.form->onActivate();
    h.form->onAbout();
    ASSERT_FALSE(h.dialogs->shown.empty());
    EXPECT_TRUE(h.dialogs->shown.back().display.contains(QString::fromUtf8("\nHergestellt von Larkmoor, 2026\n")))
        << h.dialogs->shown.back().display.toStdString();
    EXPECT_EQ(messageText(QByteArray("Gr\xC3\xBC\xC3\x9F"
                                     "e\r\nzwei")),
        QString::fromUtf8("Grüße\nzwei"));
    // Bytes that are no UTF-8 are the program's 8-bit text, as in English.
    EXPECT_EQ(messageText(QByteArray("Caf\xE9")), QString::fromLatin1("Caf\xE9"));
}

// The toolkit's own dialog words come from the system's translations in
// the catalog's language, and go back to English with it.
TEST(ToolkitWords, FollowTheCatalogsLanguage)
{
    struct Case {
        const char* language;
        bool found;
        const char* lookIn; // the file dialog's "Look in:"
    };
    const Case cases[] = {
        { "de", true, "Suchen in:" },
        { "pt_BR", true, nullptr },
        { "", false, "Look in:" },
        { "xx", false, "Look in:" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        const bool found = useToolkitWords(c.language);
        if (c.found && !found)
            GTEST_SKIP() << "the toolkit's translations are not installed";
        EXPECT_EQ(found, c.found);
        if (c.lookIn != nullptr)
            EXPECT_EQ(QCoreApplication::translate("QFileDialog", "Look in:"), QString::fromUtf8(c.lookIn));
        else
            EXPECT_NE(QCoreApplication::translate("QFileDialog", "Look in:"), "Look in:");
    }
    useToolkitWords("");
}

// The language named in a catalog's header picks the toolkit's words.
TEST(CatalogLanguage, ReadFromTheHeader)
{
    const std::pair<const char*, const char*> cases[] = {
        { "Content-Type: text/plain; charset=UTF-8\nLanguage: de\n", "de" },
        { "Language: pt_BR\nPlural-Forms: nplurals=2; plural=(n > 1);\n", "pt_BR" }, { "Language:\t ru \r\n", "ru" },
        { "Language-Team: German\n", "" }, { "X-Language: fr\n", "" }, { "", "" },
        { "Language: tr", "tr" }, // the last line without its break
    };
    for (const auto& [header, language] : cases)
        EXPECT_EQ(tw::words::languageOfHeader(header), language) << header;
}

// The installed program: the catalog beside its bin folder, chosen by
// gettext's rules from the environment. LANGUAGE counts only beside a
// locale that is not plain C.
TEST(Environment, TheProgramSpeaksTheLanguageGettextChooses)
{
    std::string why;
    const std::string mo = catalogs::compiled(R"(msgid ""
msgstr ""
"Content-Type: text/plain; charset=UTF-8\n"
"Language: de\n"

msgid "Options:"
msgstr "Optionen:"

msgid "Try 'tintwright --help' for more information."
msgstr "»tintwright --help« gibt weitere Auskunft."
)",
        why);
    if (mo.empty())
        GTEST_SKIP() << why;
    const fixtures::TempDir dir;
    std::filesystem::create_directories(dir.file("bin"));
    std::filesystem::create_directories(dir.file("share/locale/de/LC_MESSAGES"));
    std::filesystem::copy_file(TINTWRIGHT_GUI, dir.file("bin/tintwright"));
    std::ofstream(dir.file("share/locale/de/LC_MESSAGES/tintwright.mo"), std::ios::binary) << mo;
    const auto run = [&dir](std::vector<std::string> environment, const char* argument) {
        std::vector<std::string> args { "-i", "PATH=/usr/bin:/bin" };
        args.insert(args.end(), environment.begin(), environment.end());
        args.push_back(dir.file("bin/tintwright"));
        args.push_back(argument);
        return fixtures::runCommand("env", args);
    };
    struct Case {
        std::vector<std::string> environment;
        bool german;
    };
    const Case cases[] = {
        { { "LANG=C.UTF-8", "LANGUAGE=de" }, true },
        { { "LC_ALL=C.UTF-8", "LANGUAGE=fr:de" }, true },
        { { "LANG=C", "LANGUAGE=de" }, false }, // under C gettext ignores LANGUAGE
        { { "LANG=C.UTF-8", "LANGUAGE=xx" }, false }, // an unknown language gives English
        { { "LANG=C.UTF-8" }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.back());
        const auto help = run(c.environment, "--help");
        EXPECT_EQ(help.status, 0);
        EXPECT_EQ(help.out.find("\nOptionen:\n") != std::string::npos, c.german) << help.out;
        EXPECT_EQ(help.out.find("\nOptions:\n") != std::string::npos, !c.german) << help.out;
        const auto wrong = run(c.environment, "--bogus");
        EXPECT_EQ(wrong.status, 2);
        EXPECT_EQ(wrong.err.find("»tintwright --help« gibt weitere Auskunft.") != std::string::npos, c.german)
            << wrong.err;
    }
}

} // namespace
