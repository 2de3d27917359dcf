// The command line under the pseudo-language en@pseudo, which the build
// makes from every marked text: accented, longer and in brackets. A run of
// plain English words in what the program prints is a text that escapes
// the catalog, and its help must still fit a terminal of 80 columns.
#include "cli/cli.h"
#include "support/builders.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>

namespace
{

const std::vector<std::string> inPseudo { "LANGUAGE=en@pseudo", "LANG=C.UTF-8" };
const std::vector<std::string> inEnglish { "LANG=C.UTF-8" };

// The program run with no environment but `environment`, so that the
// language the tests run under has no say.
fixtures::CommandResult runIn(std::vector<std::string> environment, const std::vector<std::string>& args)
{
    environment.insert(environment.begin(), "-i");
    environment.push_back(TINTWRIGHT_CLI);
    environment.insert(environment.end(), args.begin(), args.end());
    return fixtures::runCommand("/usr/bin/env", environment);
}

// The words that stay as they are in every language: the names of file
// formats and programs, the commands, the values' names in the help and a
// script's keys. File names and options are told by their dots and dashes.
const std::set<std::string> neverTranslated { "CG15", "SpColour", "MultiFont", "FPA", "FlashBackup", "Tintwright",
    "tintwright-cli", "info", "plan", "patch", "fpa", "restore", "extract", "verify", "check-fpa", "apply-fpa",
    "undo-fpa", "FILE", "DIR", "PATH", "K", "Firmware", "ApplyTo" };

// Whether `token` is an English word: ASCII letters alone (an apostrophe or
// a hyphen inside), and no name that stays as it is.
bool plainWord(std::string token)
{
    const auto edge = [](char c) { return std::strchr("\"'()[],.:;?!", c) != nullptr; };
    while (!token.empty() && edge(token.back()))
        token.pop_back();
    const auto first = std::find_if_not(token.begin(), token.end(), edge);
    token.erase(token.begin(), first);
    if (token.empty() || token[0] == '-' || neverTranslated.count(token) != 0)
        return false;
    return std::all_of(token.begin(), token.end(),
        [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '\'' || c == '-'; });
}

// The system's own words for an error number, which come from the C
// library in whatever language it has ("No such file or directory").
std::string withoutSystemWords(std::string text)
{
    for (int e = 1; e < 134; ++e) {
        const std::string words = std::strerror(e);
        for (size_t at = text.find(words); at != std::string::npos; at = text.find(words, at))
            text.replace(at, words.size(), "#");
    }
    return text;
}

// Every run of `least` English words or more in `text`, one a line.
std::string englishRuns(const std::string& text, int least = 2)
{
    std::string runs;
    std::string line;
    std::istringstream lines(withoutSystemWords(text));
    while (std::getline(lines, line)) {
        std::istringstream tokens(line);
        std::string token;
        std::string run;
        int words = 0;
        const auto end = [&] {
            if (words >= least)
                runs += run + "\n";
            run.clear();
            words = 0;
        };
        while (tokens >> token) {
            if (!plainWord(token)) {
                end();
                continue;
            }
            run += (words == 0 ? "" : " ") + token;
            ++words;
        }
        end();
    }
    return runs;
}

// The detector itself, on lines of each kind it meets.
TEST(CliPseudoWords, FindsEnglishAndPassesNames)
{
    const struct {
        const char* text;
        const char* runs;
    } cases[] = {
        { "tintwright-cli: fw.smg: cannot open: No such file or directory", "cannot open:\n" },
        { "tintwright-cli: [ţĥé çóṁṁáñďš áŕé info, plan, patch ĺóŕéṁ]", "" },
        { "  --slot K=FILE ...           [Ĺóáď FILE.sch íñţó šĺóţ Ķ]", "" },
        { "  --json                      Print JSON for scripts", "Print JSON for scripts\n" },
        { "[Úšáĝé ĺ]: tintwright-cli patch [[ÓÞŢÍÓÑŠ ĺó]] FILE.smg\n  FILE.smg REQUIRED", "" },
        { "[Ţĥé CG15 ƒíĺé ĺóŕéṁ]\nExit status:", "Exit status:\n" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(englishRuns(c.text), c.runs) << c.text;
}

// The files the cases need, written in the test's own folder.
struct Files {
    fixtures::TempDir dir;
    Files()
    {
        fixtures::Cg15Shape upper;
        upper.marker = "DRM";
        dir.write("fw.smg", fixtures::cg15());
        dir.write("bad.smg", fixtures::cg15(upper));
        dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
        dir.write("short.sch", fixtures::spColour("Short", 0, 300));
        const std::string odd = "[Patch_Info]\r\nFirmware=Other\r\n[Patch_Code]\r\n0:00\r\nC8:00\r\n510:00\r\n"
                                "600:1122334455667788990011\r\nC86:00\r\nFFFFFF:00\r\n";
        dir.write("odd.fpa", fixtures::Bytes(odd.begin(), odd.end()));
        ::mkdir("folder.smg", 0755);
        ::mkdir("out", 0755);
        // A script that passes, for check-fpa's report with no failure.
        EXPECT_EQ(runIn(inEnglish, { "fpa", "fw.smg", "--slot", "2=a.sch", "--blank-screen" }).status, 0);
    }
};

const std::vector<std::string> commandNames { "info", "plan", "patch", "fpa", "restore", "extract", "verify",
    "check-fpa", "apply-fpa", "undo-fpa" };

// Every help the program prints: its own, each command's and all at once.
std::vector<std::vector<std::string>> helps()
{
    std::vector<std::vector<std::string>> out { { "--help" }, { "--help-all" } };
    for (const std::string& name : commandNames)
        out.push_back({ name, "--help" });
    return out;
}

std::string shown(const std::vector<std::string>& args)
{
    std::string out;
    for (const std::string& a : args)
        out += (out.empty() ? "" : " ") + a;
    return out.empty() ? "(nothing)" : out;
}

// What the program says in `args`'s case has no English left under the
// pseudo-language, where in English it has: so the case reaches words, and
// each of them comes from the catalog.
void expectNoEnglish(const std::vector<std::string>& args)
{
    const fixtures::CommandResult english = runIn(inEnglish, args);
    const fixtures::CommandResult pseudo = runIn(inPseudo, args);
    const std::string what = shown(args);
    EXPECT_NE(englishRuns(english.out + english.err, 1), "") << what << ": no words to look at";
    EXPECT_NE(pseudo.out + pseudo.err, english.out + english.err) << what;
    EXPECT_EQ(pseudo.status, english.status) << what;
    EXPECT_EQ(englishRuns(pseudo.out), "") << what << ", standard output:\n" << pseudo.out;
    EXPECT_EQ(englishRuns(pseudo.err), "") << what << ", standard error:\n" << pseudo.err;
}

TEST(CliPseudo, EveryHelpIsTranslatedAndFitsEightyColumns)
{
    const Files files;
    for (const auto& args : helps()) {
        expectNoEnglish(args);
        const std::string help = runIn(inPseudo, args).out;
        std::istringstream lines(help);
        std::string line;
        while (std::getline(lines, line)) {
            const auto columns = std::count_if(
                line.begin(), line.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
            EXPECT_LE(columns, 80) << shown(args) << ":\n" << line;
        }
    }
}

// The usage errors: CLI11's (unknown, missing and unexpected arguments,
// values that its checks refuse) and the program's own.
TEST(CliPseudo, EveryUsageErrorIsTranslated)
{
    const Files files;
    const std::vector<std::vector<std::string>> cases {
        {},
        { "frobnicate" },
        { "plan", "--bogus", "fw.smg" },
        { "plan", "fw.smg", "one.smg", "two.smg" },
        { "patch", "--slot", "1=a.sch" },
        { "patch", "fw.smg", "--slot" },
        { "fpa", "fw.smg", "--slot", "1=a.sch", "-o", "nowhere" },
        { "fpa", "fw.smg", "--slot", "1=a.sch", "-o", "fw.smg" },
        { "extract", "fw.smg", "--slot", "9" },
        { "patch", "fw.smg", "--slot", "1=a.sch", "--no-style-backup", "0" },
        { "plan", "fw.smg", "--slot", "1:a.sch" },
        { "plan", "fw.smg", "--slot", "1=a.sch", "--slot", "1=a.sch" },
        { "plan", "fw.smg" },
        { "plan", "fw.smg", "--restore", "--slot", "1=a.sch" },
        { "plan", "fw.smg", "--slot", "1=a.sch", "--backup-dir", "out" },
        { "verify", "fw.smg", "--against", "fw.smg", "--backup-dir", "out" },
        { "apply-fpa", "odd.fpa", "fw.smg", "--no-backup", "--backup-dir", "out" },
        { "undo-fpa", "odd.fpa" },
    };
    for (const auto& args : cases)
        expectNoEnglish(args);
}

// The reports that the rows word themselves.
TEST(CliPseudo, RowReportsAreTranslated)
{
    const Files files;
    expectNoEnglish({ "check-fpa", "ColourStyle+BlankScreen.fpa", "fw.smg", "--styles", "a.sch" });
}

// The lines of a failure, worded by the core's table of errors, and a
// report told beside its failures.
TEST(CliPseudo, EveryErrorLineIsTranslated)
{
    const Files files;
    const std::vector<std::vector<std::string>> cases {
        { "info", "missing.smg" },
        { "info", "folder.smg" },
        { "info", "bad.smg" },
        { "plan", "fw.smg", "--slot", "1=short.sch" },
        { "fpa", "fw.smg", "--slot", "1=a.sch", "--multifont", "none.data" },
        { "check-fpa", "odd.fpa", "fw.smg" },
        { "apply-fpa", "odd.fpa", "fw.smg" },
    };
    for (const auto& args : cases)
        expectNoEnglish(args);
}

} // namespace
