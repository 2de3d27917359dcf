// The commands' words in another language: every report, line and message a
// person reads is looked up in the catalog, while the JSON documents and
// error objects that scripts read stay the English ones, byte for byte.
#include "commands/error_words.h"
#include "commands/names.h"
#include "commands/number_text.h"
#include "commands/registry.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "support/builders.h"
#include "support/temp_dir.h"
#include "texts/catalog.h"
#include "texts/texts.h"

#include <cctype>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>

using namespace tw;
using namespace tw::commands;

namespace
{

using fixtures::Bytes;

std::string plural(const char* one, const char* many)
{
    return std::string(one) + '\0' + many;
}

std::string inContext(const char* context, const char* english)
{
    return std::string(context) + '\x04' + english;
}

// A few of the commands' words in German, enough that each case below has
// some of its words translated and others left in English.
std::string germanCatalog()
{
    return fixtures::moCatalog({
        { "", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n" },
        { texts::patched.english,
            "CG15-Datei gepatcht\r\n\r\nSystem wird zur\xC3\xBC"
            "ckgesetzt" },
        { texts::fpaCreated.english, "Patch-Datei erstellt" },
        { texts::backupNotWhole.english, "Sicherung nicht ganz\r\n\r\nNichts wiederhergestellt" },
        { texts::unableToOpen.english,
            "Datei \"%s\" l\xC3\xA4sst sich nicht \xC3\xB6"
            "ffnen" },
        { texts::streamReadError.english, "Lesefehler" },
        { inContext("report label", "patched"), "gepatcht" },
        { inContext("report label", "backup"), "Sicherung" },
        { inContext("report label", "firmware name"), "Firmwarename" },
        { inContext("thousands separator", ","), "." },
        { "%s was patched", "%s wurde gepatcht" },
        { "%1$s (%2$s written)", "%1$s (%2$s geschrieben)" },
        { plural("%s was written", "%s were written"), plural("%s wurde geschrieben", "%s wurden geschrieben") },
        { "restore refuses this backup: %s", "die Wiederherstellung lehnt diese Sicherung ab: %s" },
        { "not as long as %s", "nicht so lang wie %s" },
        { "cannot open",
            "kann nicht ge\xC3\xB6"
            "ffnet werden" },
        { "not an FPA script", "kein FPA-Skript" },
        { "line %1$s, column %2$s: %3$s", "Zeile %1$s, Spalte %2$s: %3$s" },
        { "not a hex digit: %s", "keine Hexziffer: %s" },
        { plural("too short for a SpColour file: %1$s bytes, %2$s needed",
              "too short for a SpColour file: %1$s bytes, %2$s needed"),
            plural("zu kurz f\xC3\xBCr eine SpColour-Datei: %1$s Byte, %2$s n\xC3\xB6tig",
                "zu kurz f\xC3\xBCr eine SpColour-Datei: %1$s Bytes, %2$s n\xC3\xB6tig") },
        { plural("%1$s byte differs outside the regions a patch may change, in %2$s, the first at %3$s",
              "%1$s bytes differ outside the regions a patch may change, in %2$s, the first at %3$s"),
            plural("%1$s Byte weicht au\xC3\x9F"
                   "erhalb der Patch-Bereiche ab, in %2$s, der erste bei %3$s",
                "%1$s Bytes weichen au\xC3\x9F"
                "erhalb der Patch-Bereiche ab, in %2$s, der erste bei %3$s") },
    });
}

// The catalog in use while one lives.
class InCatalog
{
public:
    explicit InCatalog(const std::string& mo) { EXPECT_TRUE(words::useCatalog(mo)); }
    ~InCatalog() { words::useCatalog({}); }
    InCatalog(const InCatalog&) = delete;
    InCatalog& operator=(const InCatalog&) = delete;
};

// What a command told: the words a person reads (its report's text, the
// line naming its files, its failures' lines and the window's text of an
// error), and what the command line's --json prints (its document, each
// failure's error object).
struct Told {
    std::string words;
    std::string json;
};

const char* const program = "tintwright-cli: ";

void tellError(Told& told, const std::string& command, const ErrorWords& w, const Json& written = nullptr)
{
    told.words += w.line() + "\n" + w.window.whole() + "\n";
    told.json += json::error(command, 1, program + w.line(), w.namesFile() ? &w : nullptr, written).dump() + "\n";
}

struct Case {
    const char* name;
    std::function<void(const fixtures::TempDir&)> files;
    const char* command;
    Json request;
    const char* translated; // words the catalog gave, seen in the words told
};

Told toldIn(const fixtures::TempDir& dir, const Case& c)
{
    c.files(dir);
    Session session;
    Told out;
    try {
        const Report report = run(*rowNamed(c.command), session, c.request);
        out.words = report.text + report.placed + "\n" + report.message + "\n";
        out.json = report.document.dump() + "\n";
        for (const ToldFailure& f : report.failures) {
            if (f.words) {
                tellError(out, c.command, *f.words, f.written);
            } else {
                out.words += f.line + "\n";
                out.json += f.written.dump() + "\n";
            }
        }
    } catch (const std::exception& e) {
        tellError(out, c.command, describe(e));
    }
    return out;
}

// `text` with each `from` as `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The command's words and JSON in a fresh folder of its files, the folder's
// name (which a ".Bak" is named by) as "DIR".
Told told(const Case& c)
{
    const fixtures::TempDir dir;
    Told out = toldIn(dir, c);
    for (std::string* told : { &out.words, &out.json }) {
        *told = replaced(*told, dir.path(), "DIR");
        *told = replaced(*told, hexOf(dir.path()), hexOf("DIR"));
    }
    return out;
}

Bytes withByteAt(Bytes bytes, size_t at, uint8_t value)
{
    bytes[at] = value;
    return bytes;
}

Bytes textBytes(const std::string& text)
{
    return { text.begin(), text.end() };
}

const std::string scriptHead = "[Patch_Info]\r\nFirmware=TW_TEST_01\r\nApplyTo=CG15\r\n[Patch_Code]\r\n";

const Case cases[] = {
    { "a patch with its backups",
        [](const fixtures::TempDir& d) {
            d.write("fw.smg", fixtures::cg15());
            d.write("s.sch", fixtures::spColour("Sunset", 0x5A));
        },
        "patch", { { "cg15", "fw.smg" }, { "slots", { "s.sch", nullptr, nullptr, nullptr, nullptr, nullptr } } },
        "fw.smg wurde gepatcht" },
    { "a patch that checks what it wrote",
        [](const fixtures::TempDir& d) {
            d.write("fw.smg", fixtures::cg15());
            d.write("s.sch", fixtures::spColour("Sunset", 0x5A));
        },
        "patch",
        { { "cg15", "fw.smg" }, { "slots", { nullptr, "s.sch", nullptr, nullptr, nullptr, nullptr } },
            { "verify", true }, { "backupCg15", false } },
        "CG15-Datei gepatcht" },
    { "an FPA script",
        [](const fixtures::TempDir& d) {
            d.write("fw.smg", fixtures::cg15());
            d.write("s.sch", fixtures::spColour("Sunset", 0x5A));
        },
        "fpa", { { "cg15", "fw.smg" }, { "slots", { "s.sch", nullptr, nullptr, nullptr, nullptr, nullptr } } },
        "Patch-Datei erstellt" },
    { "a restore's plan of a backup cut short",
        [](const fixtures::TempDir& d) {
            d.write("fw.smg", fixtures::cg15());
            Bytes cut = fixtures::cg15();
            cut.resize(4000);
            d.write("fw.Bak", cut);
        },
        "planRestore", { { "cg15", "fw.smg" } }, "die Wiederherstellung lehnt diese Sicherung ab" },
    { "a verify that finds a byte changed outside the patch",
        [](const fixtures::TempDir& d) {
            d.write("fw.Bak", fixtures::cg15());
            d.write("fw.smg", withByteAt(fixtures::cg15(), 10, 0x00));
        },
        "verify", { { "patched", "fw.smg" } },
        "Byte weicht au\xC3\x9F"
        "erhalb der Patch-Bereiche ab" },
    { "the files described",
        [](const fixtures::TempDir& d) {
            d.write("fw.smg", fixtures::cg15());
            d.write("s.sch", fixtures::spColour("Sunset", 0x5A));
        },
        "info", { { "files", { "fw.smg", "s.sch" } } }, "Firmwarename" },
    { "a CG15 file that is not there", [](const fixtures::TempDir&) {}, "patch",
        { { "cg15", "missing.smg" }, { "slots", { "s.sch", nullptr, nullptr, nullptr, nullptr, nullptr } } },
        "l\xC3\xA4sst sich nicht \xC3\xB6"
        "ffnen" },
    { "a SpColour file cut short",
        [](const fixtures::TempDir& d) {
            d.write("fw.smg", fixtures::cg15());
            d.write("s.sch", fixtures::spColour("Sunset", 0x5A, 300));
        },
        "patch", { { "cg15", "fw.smg" }, { "slots", { "s.sch", nullptr, nullptr, nullptr, nullptr, nullptr } } },
        "zu kurz f\xC3\xBCr eine SpColour-Datei: 300 Bytes" },
    { "a script with a letter that is no hex digit",
        [](const fixtures::TempDir& d) {
            d.write("fw.smg", fixtures::cg15());
            d.write("bad.fpa", textBytes(scriptHead + "408:0G\r\n"));
        },
        "check-fpa", { { "script", "bad.fpa" }, { "cg15", "fw.smg" } }, "Zeile 5, Spalte 6: keine Hexziffer" },
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

class OtherLanguage : public testing::TestWithParam<Case>
{
};

TEST_P(OtherLanguage, WordsFollowTheCatalogAndTheJsonStaysEnglish)
{
    const Case& c = GetParam();
    const Told english = told(c);
    const Told german = [&] {
        const InCatalog catalog(germanCatalog());
        return told(c);
    }();
    EXPECT_NE(german.words.find(c.translated), std::string::npos) << german.words;
    EXPECT_EQ(english.words.find(c.translated), std::string::npos) << english.words;
    EXPECT_EQ(german.json, english.json);
    // Told again in English once the catalog is gone: the words are back.
    EXPECT_EQ(told(c).words, english.words);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, OtherLanguage, testing::ValuesIn(cases), [](const testing::TestParamInfo<Case>& param) {
        std::string name;
        bool upper = true;
        for (const char* p = param.param.name; *p != '\0'; ++p) {
            if (*p == ' ' || *p == '\'') {
                upper = true;
                continue;
            }
            name += upper ? char(std::toupper(static_cast<unsigned char>(*p))) : *p;
            upper = false;
        }
        return name;
    });

// The window's text keeps the file's name apart, as the file system spells
// it, wherever the translation puts it, and fills the other command's name
// in where the translation wants it.
TEST(OtherLanguage, TheWindowsTextKeepsTheNameApartWhereTheTranslationPutsIt)
{
    struct NameCase {
        const char* name;
        const char* translation;
        Error error;
        const char* before;
        const char* after;
    };
    const NameCase named[] = {
        { "in the middle",
            "Datei \"%s\" l\xC3\xA4sst sich nicht \xC3\xB6"
            "ffnen",
            Error::cannotOpen("fw.smg", ENOENT), "Datei \"",
            "\" l\xC3\xA4sst sich nicht \xC3\xB6"
            "ffnen" },
        { "first, by its position", "%1$s: impossible d'ouvrir \xC3\xA0 100%%", Error::cannotOpen("fw.smg", ENOENT), "",
            ": impossible d'ouvrir \xC3\xA0 100%" },
        { "held by another command",
            "Datei \"%s\" l\xC3\xA4sst sich nicht \xC3\xB6"
            "ffnen",
            Error::beingReplaced("fw.smg", "tintwright-cli patch", 4242), "Datei \"",
            "\" l\xC3\xA4sst sich nicht \xC3\xB6"
            "ffnen\r\n\r\nEin anderer Befehl (tintwright-cli patch, Prozess 4242) ersetzt sie" },
    };
    for (const NameCase& c : named) {
        const InCatalog catalog(fixtures::moCatalog({
            { "", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n" },
            { texts::unableToOpen.english, c.translation },
            { texts::windowBeingReplaced.english, "Ein anderer Befehl%s ersetzt sie" },
            { " (%1$s, process %2$s)", " (%1$s, Prozess %2$s)" },
        }));
        const WindowText text = describe(failureOf(c.error, "fw.smg")).window;
        EXPECT_EQ(text.before, c.before) << c.name;
        EXPECT_EQ(text.file, "fw.smg") << c.name;
        EXPECT_EQ(text.after, c.after) << c.name;
    }
}

// Numbers read as the catalog sets them: its thousands separator, decimal
// point and plural forms, the same in every report that shows a count.
TEST(OtherLanguage, NumbersTakeTheCatalogsSeparatorsAndForms)
{
    const InCatalog catalog(fixtures::moCatalog({
        { "", "Content-Type: text/plain; charset=UTF-8\nPlural-Forms: nplurals=2; plural=(n != 1);\n" },
        { inContext("thousands separator", ","), "." },
        { inContext("decimal point", "."), "," },
        { plural("%s byte", "%s bytes"), plural("%s Byte", "%s Bytes") },
        { plural("%s bytes", "%s bytes"), plural("%s Byte", "%s Bytes") },
        { "%s MiB", "%s MiB" },
    }));
    struct NumberCase {
        int64_t n;
        text::ByteForm form;
        const char* told;
    };
    const NumberCase numbers[] = {
        { 1073741825, text::ByteForm::Length, "1.073.741.825 Bytes" },
        { 1, text::ByteForm::Length, "1 Byte" }, // English keeps "1 bytes" here
        { 1, text::ByteForm::Grouped, "1 Byte" },
        { 6699, text::ByteForm::Grouped, "6.699 Bytes" },
        { 6699, text::ByteForm::Plain, "6699 Bytes" },
        { 604085043, text::ByteForm::Scaled, "576,1 MiB" },
        { 1023, text::ByteForm::Scaled, "1023 Bytes" },
    };
    for (const NumberCase& c : numbers)
        EXPECT_EQ(text::byteCountText(c.n, c.form), c.told) << c.n;
    EXPECT_EQ(text::grouped(-1234567), "-1.234.567");
}

} // namespace
