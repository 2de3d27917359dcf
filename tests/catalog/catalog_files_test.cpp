// The translators' files as the tools make and check them, on small source
// trees the tests write: what tools/extract_words.sh takes from the sources
// into the template, what its check refuses in a language's catalog, and
// the pseudo-language tools/pseudo_po.py makes.
#include "support/run_command.h"
#include "support/temp_dir.h"
#include "texts/mo_catalog.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>

namespace
{

namespace fs = std::filesystem;
using fixtures::CommandResult;

const std::string tools = std::string(TINTWRIGHT_SOURCE_DIR) + "/tools/";

void writeText(const std::string& path, const std::string& text)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// `text` as a C++ string literal.
std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out + "\"";
}

CommandResult extract(const fixtures::TempDir& tree, bool check = false)
{
    std::vector<std::string> args;
    if (check)
        args.emplace_back("--check");
    args.push_back(tree.path());
    return fixtures::runCommand(tools + "extract_words.sh", args);
}

// Every way the sources mark a text, a text of the tests (which is no
// user's) and a call that marks nothing.
const std::string markedSource = R"(#include "texts/catalog.h"
using namespace tw::words;
// TRANSLATORS: a button 97 px wide
constexpr Text patchCaption = NC_("Button1", "&Patch");
constexpr Text later = N_("Patched");
void say(uint64_t n, const char* name)
{
    fill(tr("Unable to open file \"%s\""), { name });
    tr("Menu", "&Quit");
    fill(trn("%s slot", "%s slots", n), { "6" });
    other("Not marked");
}
)";

TEST(WordsTemplate, HoldsEveryMarkedTextOnceWithoutLinesOrDate)
{
    const fixtures::TempDir tree;
    writeText(tree.file("app/window.cpp"), markedSource);
    writeText(tree.file("tests/window_test.cpp"), "void f() { tr(\"A test's own words\"); }\n");
    ASSERT_EQ(extract(tree).status, 0);
    const std::string pot = readText(tree.file("po/tintwright.pot"));
    for (const char* expected : {
             "#. TRANSLATORS: a button 97 px wide\n#: app/window.cpp\nmsgctxt \"Button1\"\nmsgid \"&Patch\"\n",
             "#: app/window.cpp\nmsgid \"Patched\"\n",
             "#: app/window.cpp\n#, c-format\nmsgid \"Unable to open file \\\"%s\\\"\"\n",
             "msgctxt \"Menu\"\nmsgid \"&Quit\"\n",
             "#, c-format\nmsgid \"%s slot\"\nmsgid_plural \"%s slots\"\nmsgstr[0] \"\"\nmsgstr[1] \"\"\n",
             "\"Content-Type: text/plain; charset=UTF-8\\n\"\n",
         })
        EXPECT_NE(pot.find(expected), std::string::npos) << expected << "\nin\n" << pot;
    for (const char* absent : { "Not marked", "A test's own words", "POT-Creation-Date", "window.cpp:" })
        EXPECT_EQ(pot.find(absent), std::string::npos) << absent << "\nin\n" << pot;

    // Lines that move change nothing, so the template changes only with
    // the texts.
    writeText(tree.file("app/window.cpp"), "\n\n\n" + markedSource);
    ASSERT_EQ(extract(tree).status, 0);
    EXPECT_EQ(readText(tree.file("po/tintwright.pot")), pot);
}

// One message of a language's catalog.
struct Message {
    std::string context;
    std::string english;
    std::string plural;
    std::vector<std::string> translations;
    std::string flags;
};

std::string quotedPo(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
        out += c == '"' ? std::string("\\\"") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

std::string poFile(const std::string& language, const std::vector<Message>& messages)
{
    std::string po
        = "msgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: tintwright\\n\"\n"
          "\"PO-Revision-Date: 2027-01-04 12:00+0000\\n\"\n\"Last-Translator: A Translator <a@example.org>\\n\"\n"
          "\"Language-Team: "
        + language + "\\n\"\n\"Language: " + language
        + "\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
          "\"Content-Transfer-Encoding: 8bit\\n\"\n\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n";
    for (const Message& m : messages) {
        po += "\n";
        if (!m.flags.empty())
            po += "#, " + m.flags + "\n";
        if (!m.context.empty())
            po += "msgctxt " + quotedPo(m.context) + "\n";
        po += "msgid " + quotedPo(m.english) + "\n";
        if (m.plural.empty()) {
            po += "msgstr " + quotedPo(m.translations.at(0)) + "\n";
            continue;
        }
        po += "msgid_plural " + quotedPo(m.plural) + "\n";
        for (size_t i = 0; i < m.translations.size(); ++i)
            po += "msgstr[" + std::to_string(i) + "] " + quotedPo(m.translations[i]) + "\n";
    }
    return po;
}

// The complete catalog of markedSource's texts in the language "xx".
std::vector<Message> completeXx()
{
    return {
        { "Button1", "&Patch", "", { "&Xpatch" }, "" },
        { "", "Patched", "", { "Xpatched" }, "" },
        { "", "Unable to open file \"%s\"", "", { "Xunable \"%s\"" }, "c-format" },
        { "Menu", "&Quit", "", { "&Xquit" }, "" },
        { "", "%s slot", "%s slots", { "%s xslot", "%s xslots" }, "c-format" },
    };
}

struct CatalogCase {
    const char* name;
    // Spoils the complete tree in one way (or not at all).
    void (*spoil)(const fixtures::TempDir& tree, std::vector<Message>& xx);
    const char* refusal; // what the check says, or nullptr for a pass
};

class CatalogCheck : public ::testing::TestWithParam<CatalogCase>
{
};

TEST_P(CatalogCheck, RefusesWhatIsNotCompleteOrCurrent)
{
    const fixtures::TempDir tree;
    writeText(tree.file("cli/words.cpp"), markedSource);
    ASSERT_EQ(extract(tree).status, 0);
    writeText(tree.file("po/LINGUAS"), "# the languages\nxx\n");
    std::vector<Message> xx = completeXx();
    GetParam().spoil(tree, xx);
    writeText(tree.file("po/xx.po"), poFile("xx", xx));

    const CommandResult checked = extract(tree, true);
    if (GetParam().refusal == nullptr) {
        EXPECT_EQ(checked.status, 0) << checked.err;
        EXPECT_NE(checked.out.find("complete languages: 1"), std::string::npos) << checked.out;
    } else {
        EXPECT_NE(checked.status, 0);
        EXPECT_NE(checked.err.find(GetParam().refusal), std::string::npos) << checked.err;
    }
}

INSTANTIATE_TEST_SUITE_P(Spoilt, CatalogCheck,
    ::testing::Values(CatalogCase { "Complete", [](const fixtures::TempDir&, std::vector<Message>&) {}, nullptr },
        CatalogCase { "TemplateBehindTheSources",
            [](const fixtures::TempDir& tree, std::vector<Message>&) {
                writeText(tree.file("commands/more.cpp"), "void f() { tr(\"A new text\"); }\n");
            },
            "po/tintwright.pot is not what the sources give" },
        CatalogCase { "TemplateAheadOfTheSources",
            [](const fixtures::TempDir& tree, std::vector<Message>&) {
                writeText(tree.file("cli/words.cpp"), std::regex_replace(markedSource, std::regex("N_"), "other"));
            },
            "po/tintwright.pot is not what the sources give" },
        CatalogCase { "Untranslated",
            [](const fixtures::TempDir&, std::vector<Message>& xx) { xx[1].translations = { "" }; },
            "po/xx.po is not complete: 4 translated messages, 1 untranslated message." },
        CatalogCase { "Fuzzy", [](const fixtures::TempDir&, std::vector<Message>& xx) { xx[3].flags = "fuzzy"; },
            "po/xx.po is not complete: 4 translated messages, 1 fuzzy translation." },
        CatalogCase { "PluralFormMissing",
            [](const fixtures::TempDir&, std::vector<Message>& xx) { xx[4].translations[1] = ""; },
            "msgfmt --check refuses po/xx.po" },
        // msgfmt itself counts it as translated.
        CatalogCase { "PluralFormMissingWithoutFormat",
            [](const fixtures::TempDir&, std::vector<Message>& xx) {
                xx[4].translations[1] = "";
                xx[4].flags.clear();
            },
            "po/xx.po leaves plural forms empty: po/xx.po:31" },
        CatalogCase { "PlaceholderLost",
            [](const fixtures::TempDir&, std::vector<Message>& xx) { xx[2].translations = { "Xunable" }; },
            "msgfmt --check refuses po/xx.po" },
        CatalogCase { "PlaceholderChanged",
            [](const fixtures::TempDir&, std::vector<Message>& xx) { xx[4].translations[0] = "%d xslot"; },
            "msgfmt --check refuses po/xx.po" },
        CatalogCase { "ContextLost",
            [](const fixtures::TempDir&, std::vector<Message>& xx) { xx[0].context.clear(); },
            "po/xx.po lacks texts of the template" },
        CatalogCase { "TextMissing", [](const fixtures::TempDir&, std::vector<Message>& xx) { xx.pop_back(); },
            "po/xx.po lacks texts of the template" },
        CatalogCase { "TextTheSourcesLost",
            [](const fixtures::TempDir&, std::vector<Message>& xx) {
                xx.push_back({ "", "An old text", "", { "Xold" }, "" });
            },
            "po/xx.po translates texts the sources no longer hold" },
        CatalogCase { "HeaderOfAnotherLanguage",
            [](const fixtures::TempDir& tree, std::vector<Message>& xx) {
                writeText(tree.file("po/LINGUAS"), "yy\n");
                writeText(tree.file("po/yy.po"), poFile("xx", xx));
                fs::remove(tree.file("po/xx.po"));
            },
            "po/yy.po does not say \"Language: yy\"" },
        CatalogCase { "ListedWithoutCatalog",
            [](const fixtures::TempDir& tree, std::vector<Message>&) { writeText(tree.file("po/LINGUAS"), "xx zz\n"); },
            "po/LINGUAS lists zz, but there is no po/zz.po" },
        CatalogCase { "CatalogNotListed",
            [](const fixtures::TempDir& tree, std::vector<Message>& xx) {
                writeText(tree.file("po/zz.po"), std::regex_replace(poFile("xx", xx), std::regex("xx"), "zz"));
            },
            "po/zz.po is not listed in po/LINGUAS" }),
    [](const auto& test) { return std::string(test.param.name); });

// What the pseudo-language keeps as it is in a text.
struct PseudoCase {
    std::string english;
    std::vector<std::string> kept;
};

// The placeholders of a C format, in their order.
std::vector<std::string> placeholders(const std::string& text)
{
    static const std::regex placeholder("%%|%([0-9]+\\$)?[a-z]");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}

size_t characters(const std::string& utf8)
{
    size_t n = 0;
    for (const char c : utf8)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// The catalog pseudo_po.py makes from the template of `source`, compiled
// by msgfmt --check.
std::optional<tw::words::MoCatalog> pseudoCatalog(const fixtures::TempDir& tree, const std::string& source)
{
    writeText(tree.file("web/words.cpp"), source);
    EXPECT_EQ(extract(tree).status, 0);
    const CommandResult made = fixtures::runCommand(
        "/usr/bin/python3", { tools + "pseudo_po.py", tree.file("po/tintwright.pot"), tree.file("pseudo.po") });
    EXPECT_EQ(made.status, 0) << made.err;
    const CommandResult compiled
        = fixtures::runCommand("msgfmt", { "--check", "-o", tree.file("pseudo.mo"), tree.file("pseudo.po") });
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    EXPECT_EQ(compiled.err, "");
    return tw::words::MoCatalog::read(readText(tree.file("pseudo.mo")));
}

// Every text turns to accented letters, each line at least 40 % longer,
// in brackets; what must not change (placeholders, line ends, the access
// key, file formats, file names and options) is there as it was.
TEST(PseudoLanguage, AccentsAndLengthensAllButWhatStays)
{
    const std::vector<PseudoCase> cases {
        { "Open the file", {} },
        { "&Open", { "&O" } },
        { "Save && close", { "&&" } },
        { "Unable to open file \"%s\"", { "%s" } },
        { "%2$s of %1$s, 100%% done", { "%2$s", "%1$s", "%%" } },
        { "Written to ColourStyle.fpa and Dnp.prf, the old one kept as .Bak",
            { "ColourStyle.fpa", "Dnp.prf", ".Bak" } },
        { "A CG15 file, SpColour and MultiFont files, FPA scripts for FlashBackup",
            { "CG15", "SpColour", "MultiFont", "FPA", "FlashBackup" } },
        { "Try tintwright-cli patch --backup-dir FOLDER -o OUT", { "tintwright-cli", "--backup-dir", "-o" } },
        { "first line\r\nsecond line\r\n", { "\r\n" } },
        { "\nSlots:\n", {} },
        { "<b>Bold</b> words", { "<b>", "</b>" } },
    };
    std::string source;
    for (const PseudoCase& c : cases)
        source += "const char* t" + std::to_string(source.size()) + " = tr(" + literal(c.english) + ");\n";
    source += "const char* p = trn(\"%s slot\", \"%s slots\", n);\nText b = NC_(\"Button1\", \"&Patch\");\n";
    const fixtures::TempDir tree;
    const auto catalog = pseudoCatalog(tree, source);
    ASSERT_TRUE(catalog);

    const auto expectPseudo
        = [](const std::string& english, const std::string& pseudo, const std::vector<std::string>& kept) {
              SCOPED_TRACE(english + " -> " + pseudo);
              const size_t lead = english.find_first_not_of(" \r\n");
              const size_t trail = english.find_last_not_of(" \r\n") + 1;
              ASSERT_GE(pseudo.size(), lead + (english.size() - trail) + 2);
              EXPECT_EQ(pseudo.substr(0, lead), english.substr(0, lead));
              EXPECT_EQ(pseudo.substr(pseudo.size() - (english.size() - trail)), english.substr(trail));
              const std::string body = pseudo.substr(lead, pseudo.size() - lead - (english.size() - trail));
              EXPECT_EQ(body.front(), '[');
              EXPECT_EQ(body.back(), ']');
              EXPECT_EQ(placeholders(pseudo), placeholders(english));
              std::string rest = body;
              for (const std::string& k : kept) {
                  const size_t at = rest.find(k);
                  ASSERT_NE(at, std::string::npos) << k;
                  rest.erase(at, k.size());
              }
              EXPECT_FALSE(std::regex_search(rest, std::regex("[A-Za-z]"))) << "plain letters in " << rest;
              // Each line 40 % longer.
              std::istringstream englishLines(english.substr(lead, trail - lead));
              std::istringstream pseudoLines(body.substr(1, body.size() - 2));
              for (std::string e, p; std::getline(englishLines, e) && std::getline(pseudoLines, p);) {
                  for (std::string* line : { &e, &p }) {
                      if (!line->empty() && line->back() == '\r')
                          line->pop_back();
                  }
                  EXPECT_GE(characters(p) * 10, characters(e) * 14) << e << " / " << p;
              }
          };
    for (const PseudoCase& c : cases) {
        const char* pseudo = catalog->find(c.english);
        ASSERT_NE(pseudo, nullptr) << c.english;
        expectPseudo(c.english, pseudo, c.kept);
    }
    const char* one = catalog->findPlural("%s slot", 1);
    const char* many = catalog->findPlural("%s slot", 6);
    ASSERT_TRUE(one != nullptr && many != nullptr);
    expectPseudo("%s slot", one, { "%s" });
    expectPseudo("%s slots", many, { "%s" });
    const char* caption = catalog->find(std::string("Button1") + '\x04' + "&Patch");
    ASSERT_NE(caption, nullptr);
    expectPseudo("&Patch", caption, { "&P" });
}

size_t occurrences(const std::string& text, const std::string& part)
{
    size_t n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++n;
    return n;
}

// The desktop entry, the metainfo and the file types take a language's
// words for every text they offer a translator, and still validate: here
// the pseudo-language's, made from this tree's template, which are the
// longest and hold every kind of letter.
TEST(DesktopFiles, TakeEveryTextOfALanguageAndStillValidate)
{
    const fixtures::TempDir dir;
    const std::string source = TINTWRIGHT_SOURCE_DIR;
    writeText(dir.file("po/LINGUAS"), "en@pseudo\n");
    const CommandResult made = fixtures::runCommand(
        "/usr/bin/python3", { tools + "pseudo_po.py", source + "/po/tintwright.pot", dir.file("po/en@pseudo.po") });
    ASSERT_EQ(made.status, 0) << made.err;
    const auto merged = [&](const std::string& kind, const std::string& file) {
        const CommandResult run = fixtures::runCommand("msgfmt",
            { "--" + kind, "--template=" + source + "/packaging/" + file + ".in", "-d", dir.file("po"), "-o",
                dir.file(file) });
        EXPECT_EQ(run.status, 0) << run.err;
        return readText(dir.file(file));
    };

    const std::string desktop = merged("desktop", "org.larkmoor.Tintwright.desktop");
    for (const char* key : { "Name", "GenericName", "Comment" })
        EXPECT_NE(desktop.find(std::string(key) + "[en@pseudo]=["), std::string::npos) << key << "\n" << desktop;
    // The search words stay a list, each word on its own.
    EXPECT_NE(desktop.find("Keywords[en@pseudo]=[ƒíŕṁŵáŕé ĺóŕ];[CG15 ĺ];"), std::string::npos) << desktop;
    const CommandResult desktopChecked
        = fixtures::runCommand("desktop-file-validate", { dir.file("org.larkmoor.Tintwright.desktop") });
    EXPECT_EQ(desktopChecked.status, 0);
    EXPECT_EQ(desktopChecked.out + desktopChecked.err, "");

    const std::string metainfo = merged("xml", "org.larkmoor.Tintwright.metainfo.xml");
    EXPECT_EQ(occurrences(metainfo, "<summary xml:lang=\"en@pseudo\">["), 1u) << metainfo;
    EXPECT_EQ(occurrences(metainfo, "<caption xml:lang=\"en@pseudo\">["), 1u) << metainfo;
    EXPECT_EQ(occurrences(metainfo, "<p xml:lang=\"en@pseudo\">["), occurrences(metainfo, "<p>")) << metainfo;
    EXPECT_EQ(occurrences(metainfo, "<li xml:lang=\"en@pseudo\">["), occurrences(metainfo, "<li>")) << metainfo;
    // The program's and its maker's names are no words to translate.
    EXPECT_EQ(occurrences(metainfo, "<name xml:lang="), 0u) << metainfo;
    EXPECT_EQ(occurrences(metainfo, "<developer_name xml:lang="), 0u) << metainfo;
    const CommandResult metainfoChecked = fixtures::runCommand(
        "appstreamcli", { "validate", "--strict", "--no-net", dir.file("org.larkmoor.Tintwright.metainfo.xml") });
    EXPECT_EQ(metainfoChecked.status, 0) << metainfoChecked.out << metainfoChecked.err;

    const std::string types = merged("xml", "org.larkmoor.Tintwright.xml");
    EXPECT_EQ(occurrences(types, "<comment xml:lang=\"en@pseudo\">["), 2u) << types;
    EXPECT_EQ(occurrences(types, "<comment>"), 2u) << types;
}

} // namespace
