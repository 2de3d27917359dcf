#include "cli/cli.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

namespace fs = std::filesystem;

const std::string noCommand = "no command given; the commands are %s";
// The language "xx" puts the list of commands first, so a translation that
// moves the placeholder shows that the value lands where the translator
// put it.
const std::string noCommandInXx = "xx-commands %s: xx-none given";

void writeText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A copy of the command line in DIR/bin, with a catalog of the language
// "xx" in DIR/share/locale, where the program looks beside its own folder.
std::string programWithCatalog(const fixtures::TempDir& dir)
{
    fs::create_directories(dir.file("bin"));
    fs::create_directories(dir.file("share/locale/xx/LC_MESSAGES"));
    const std::string program = dir.file("bin/tintwright-cli");
    fs::copy_file(TINTWRIGHT_CLI, program);
    writeText(dir.file("xx.po"),
        "msgid \"\"\nmsgstr \"\"\n\"Language: xx\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
        "\"Plural-Forms: nplurals=2; plural=(n != 1);\\n\"\n\n#, c-format\nmsgid \""
            + noCommand + "\"\nmsgstr \"" + noCommandInXx + "\"\n");
    const fixtures::CommandResult compiled = fixtures::runCommand(
        "msgfmt", { "--check", "-o", dir.file("share/locale/xx/LC_MESSAGES/tintwright.mo"), dir.file("xx.po") });
    EXPECT_EQ(compiled.status, 0) << compiled.err;
    return program;
}

// The program run with no environment but `environment`, so that the
// language the tests themselves run under has no say.
fixtures::CommandResult runIn(
    const std::string& program, std::vector<std::string> environment, const std::vector<std::string>& args)
{
    environment.insert(environment.begin(), "-i");
    environment.push_back(program);
    environment.insert(environment.end(), args.begin(), args.end());
    return fixtures::runCommand("/usr/bin/env", environment);
}

struct LanguageCase {
    const char* name;
    std::vector<std::string> environment;
    bool translated;
};

class CliLanguage : public ::testing::TestWithParam<LanguageCase>
{
};

// The command line speaks the language gettext chooses from the
// environment, found in the catalogs beside its own folder; English
// otherwise, exactly as always.
TEST_P(CliLanguage, FollowsTheEnvironment)
{
    const fixtures::TempDir dir;
    const std::string program = programWithCatalog(dir);
    const fixtures::CommandResult run = runIn(program, GetParam().environment, {});
    EXPECT_EQ(run.status, 2);
    const std::string commands = "info, plan, patch, fpa, restore, extract, verify, check-fpa, apply-fpa, undo-fpa";
    const std::string english = "tintwright-cli: no command given; the commands are " + commands + "\n";
    const std::string inXx = "tintwright-cli: xx-commands " + commands + ": xx-none given\n";
    EXPECT_EQ(run.err, GetParam().translated ? inXx : english);
}

INSTANTIATE_TEST_SUITE_P(Environments, CliLanguage,
    ::testing::Values(LanguageCase { "Language", { "LANGUAGE=xx", "LANG=C.UTF-8" }, true },
        // Under C gettext ignores LANGUAGE; the message locale is the one
        // that counts.
        LanguageCase { "LanguageUnderC", { "LANGUAGE=xx", "LANG=C" }, false },
        LanguageCase { "MessagesOverLang", { "LANGUAGE=xx", "LANG=C", "LC_MESSAGES=C.UTF-8" }, true },
        LanguageCase { "MessagesUnderC", { "LANGUAGE=xx", "LANG=C.UTF-8", "LC_MESSAGES=C" }, false },
        LanguageCase { "AllOverMessages", { "LANGUAGE=xx", "LC_MESSAGES=C.UTF-8", "LC_ALL=C" }, false },
        LanguageCase { "Nothing", {}, false },
        // A language without a catalog, before one with it.
        LanguageCase { "FirstFound", { "LANGUAGE=yy:xx", "LANG=C.UTF-8" }, true },
        LanguageCase { "Unknown", { "LANGUAGE=yy", "LANG=C.UTF-8" }, false },
        LanguageCase { "English", { "LANGUAGE=en", "LANG=en_GB.UTF-8" }, false },
        // A language is a name: one that is a path to a catalog is passed over.
        LanguageCase { "PathPassedOver", { "LANGUAGE=../locale/xx", "LANG=C.UTF-8" }, false },
        LanguageCase { "NameAfterAPath", { "LANGUAGE=/elsewhere:xx", "LANG=C.UTF-8" }, true }),
    [](const auto& test) { return std::string(test.param.name); });

// Scripts read --json: the same English in every language, while the same
// failure without it is worded in the language.
TEST(CliLanguageJson, StaysEnglish)
{
    const fixtures::TempDir dir;
    const std::string program = programWithCatalog(dir);
    const std::vector<std::string> inXx { "LANGUAGE=xx", "LANG=C.UTF-8" };
    const fixtures::CommandResult words = runIn(program, inXx, {});
    ASSERT_NE(words.err.find("xx-none given"), std::string::npos) << words.err;

    const fixtures::CommandResult english = runIn(program, { "LANG=C.UTF-8" }, { "--json" });
    const fixtures::CommandResult translated = runIn(program, inXx, { "--json" });
    EXPECT_EQ(translated.status, 2);
    EXPECT_EQ(translated.err, english.err);
    const nlohmann::json error = nlohmann::json::parse(translated.err);
    EXPECT_EQ(error["error"]["line"].get<std::string>().rfind("tintwright-cli: no command given; ", 0), 0u)
        << translated.err;
}

// The catalogs are found beside the program itself, not beside the name it
// was started by: a link to it from a folder with no catalogs, run from
// yet another folder, still speaks the language.
TEST(CliLanguageFolder, IsTheProgramsOwnThroughALink)
{
    const fixtures::TempDir dir;
    const std::string program = programWithCatalog(dir);
    fs::create_directories(dir.file("elsewhere/bin"));
    fs::create_directories(dir.file("work"));
    fs::create_symlink(program, dir.file("elsewhere/bin/tintwright-cli"));
    fs::current_path(dir.file("work"));
    const fixtures::CommandResult run = runIn("../elsewhere/bin/tintwright-cli", { "LANGUAGE=xx", "LANG=C.UTF-8" }, {});
    fs::current_path(dir.path());
    EXPECT_NE(run.err.find("xx-none given"), std::string::npos) << run.err;
}

// The system's own words for an error come in the language too, whole:
// the C library's catalog of Russian gives them in Cyrillic, not as "?".
TEST(CliLanguageSystemWords, AreWhole)
{
    if (!fs::exists("/usr/share/locale/ru/LC_MESSAGES/libc.mo"))
        GTEST_SKIP() << "the C library's Russian catalog is not installed (libc-l10n)";
    const fixtures::TempDir dir;
    const std::string program = programWithCatalog(dir);
    const fixtures::CommandResult run = runIn(program, { "LANGUAGE=ru", "LANG=C.UTF-8" }, { "info", "missing.smg" });
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Нет такого файла"), std::string::npos) << run.err;
    EXPECT_EQ(run.err.find('?'), std::string::npos) << run.err;
}

// The catalogs the build compiled beside the program: in every language
// the --json of every command and error is the English one, byte for byte,
// exit status and all, while the same run without --json is translated.
TEST(CliLanguageJson, EveryCommandAndErrorIsTheSameInEveryLanguage)
{
    const std::vector<std::vector<std::string>> runs = {
        { "info", "fw.smg", "a.sch" },
        { "plan", "fw.smg", "--slot", "1=a.sch" },
        { "patch", "fw.smg", "--slot", "1=a.sch" },
        { "fpa", "fw.smg", "--slot", "1=a.sch" },
        { "extract", "fw.smg", "--slot", "2" },
        { "verify", "fw.smg", "--against", "fw.smg" },
        { "restore", "fw.smg" }, // no .Bak: refused
        { "plan", "--restore", "fw.smg" },
        { "check-fpa", "given.fpa", "fw.smg" },
        { "apply-fpa", "given.fpa", "fw.smg" },
        { "undo-fpa", "given.fpa", "fw.smg" },
        { "info", "missing.smg" },
        { "info", "short.smg" },
        { "check-fpa", "fw.smg", "fw.smg" }, // no FPA script
        { "patch", "fw.smg", "--slot", "9=a.sch" }, // wrong usage
        { "patch" },
    };
    const fixtures::TempDir dir;
    // Each run in the same folder, made again for it (the reports name it).
    const auto runIn = [&dir](const std::vector<std::string>& language, const std::vector<std::string>& args) {
        fs::remove_all(dir.file("run"));
        fs::create_directories(dir.file("run"));
        fs::current_path(dir.file("run"));
        fixtures::Cg15Shape shape;
        shape.names[0] = "Dawn";
        const auto put = [](const std::string& name, const fixtures::Bytes& bytes) {
            writeText(name, std::string(bytes.begin(), bytes.end()));
        };
        put("fw.smg", fixtures::cg15(shape));
        put("a.sch", fixtures::spColour("Sunset", 7));
        put("short.smg", fixtures::Bytes(40, 1));
        EXPECT_EQ(cli({ "fpa", "fw.smg", "--slot", "1=a.sch" }).status, 0);
        fs::rename("ColourStyle.fpa", "given.fpa");
        std::vector<std::string> environment = language;
        environment.insert(environment.begin(), "-i");
        environment.push_back(TINTWRIGHT_CLI);
        environment.insert(environment.end(), args.begin(), args.end());
        const fixtures::CommandResult result = fixtures::runCommand("/usr/bin/env", environment);
        fs::current_path(dir.path());
        return result;
    };
    for (const auto& args : runs) {
        std::vector<std::string> json = args;
        json.push_back("--json");
        const fixtures::CommandResult english = runIn({ "LANG=C.UTF-8" }, json);
        for (const char* language : { "de", "ru", "tr" }) {
            const std::vector<std::string> environment { std::string("LANGUAGE=") + language, "LANG=C.UTF-8" };
            const fixtures::CommandResult translated = runIn(environment, json);
            const std::string what = std::string(language) + ": " + args[0];
            EXPECT_EQ(translated.status, english.status) << what;
            EXPECT_EQ(translated.out, english.out) << what;
            EXPECT_EQ(translated.err, english.err) << what;
        }
    }
    // The catalogs are there and do speak: without --json the words change.
    for (const char* language : { "de", "ru", "tr" }) {
        const std::vector<std::string> environment { std::string("LANGUAGE=") + language, "LANG=C.UTF-8" };
        EXPECT_NE(runIn(environment, { "info", "fw.smg" }).out, runIn({ "LANG=C.UTF-8" }, { "info", "fw.smg" }).out)
            << language;
    }
}

} // namespace
