// check-fpa, apply-fpa and undo-fpa run as a program: their exit statuses,
// what goes to standard output and to standard error, and their JSON.
#include "cli/cli.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace
{

using fixtures::Bytes;
using nlohmann::json;

Bytes bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

const std::string header = "[Patch_Info]\r\nFirmware=TW_TEST_01\r\nApplyTo=CG15\r\n[Patch_Code]\r\n";

struct Case {
    std::vector<std::string> args;
    int status;
    bool report; // a report on standard output
    std::string err; // standard error, after "tintwright-cli: " on each line
};

// Each command's status, and where its words go: check-fpa prints its
// report whether or not the script passes, as verify does; a refusal prints
// nothing on standard output and changes nothing.
TEST(CliFpa, StatusesAndWhereTheWordsGo)
{
    fixtures::TempDir dir;
    const Bytes cg15 = fixtures::cg15();
    dir.write("fw.smg", cg15);
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    dir.write("good.fpa", bytes(header + "C86:00"));
    dir.write("other.fpa", bytes("[Patch_Info]\r\nFirmware=V3XX\r\nApplyTo=CG15\r\n[Patch_Code]\r\nC86:00"));
    dir.write("bad.fpa", bytes(header + "C86:0"));
    const Case runs[] = {
        { { "check-fpa", "good.fpa", "fw.smg" }, 0, true, "" },
        { { "check-fpa", "other.fpa", "fw.smg" }, 1, true,
            "other.fpa: it is made for another firmware: Firmware=V3XX\n" },
        { { "check-fpa", "bad.fpa", "fw.smg" }, 1, false,
            "bad.fpa: not an FPA script: line 5, column 5: an odd number of hex digits\n" },
        { { "check-fpa", "good.fpa" }, 2, false, "" },
        { { "apply-fpa", "other.fpa", "fw.smg" }, 1, false,
            "other.fpa: it is made for another firmware: Firmware=V3XX: nothing was written (--force applies it all "
            "the same)\n" },
        { { "apply-fpa", "bad.fpa", "fw.smg", "--force" }, 1, false,
            "bad.fpa: not an FPA script: line 5, column 5: an odd number of hex digits; nothing was written\n" },
        { { "apply-fpa", "good.fpa", "fw.smg", "--no-backup", "--backup-dir", "." }, 2, false, "" },
        { { "undo-fpa", "bad.fpa", "fw.smg" }, 1, false,
            "bad.fpa: not an FPA script: line 5, column 5: an odd number of hex digits; nothing was written\n" },
    };
    for (const Case& run : runs) {
        const auto r = cli(run.args);
        const std::string what = run.args[0] + " " + run.args[1];
        EXPECT_EQ(r.status, run.status) << what << ": " << r.err;
        EXPECT_EQ(!r.out.empty(), run.report) << what << ": " << r.out;
        if (run.status != 2) {
            EXPECT_EQ(r.err, run.err.empty() ? "" : "tintwright-cli: " + run.err) << what;
        }
        EXPECT_EQ(fixtures::readFile("fw.smg"), cg15) << what;
        EXPECT_EQ(fixtures::listFolder("."),
            (std::vector<std::string> { "a.sch", "bad.fpa", "fw.smg", "good.fpa", "other.fpa" }))
            << what;
    }

    // Forced, a script for another firmware is applied, with its .Bak.
    const auto forced = cli({ "apply-fpa", "other.fpa", "fw.smg", "--force" });
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_EQ(forced.out, "backup         " + dir.path() + "/fw.Bak\npatched        fw.smg  (1 edits)\n");
    EXPECT_EQ(fixtures::readFile("fw.Bak"), cg15);
    EXPECT_EQ(fixtures::readFile("fw.smg")[0xC86], 0);
}

// The report of check-fpa, as text and as JSON, in either case; the JSON
// of the schema's shapes.
TEST(CliFpa, CheckReportsInWordsAndJson)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ASSERT_EQ(cli({ "fpa", "fw.smg", "--slot", "2=a.sch", "--blank-screen", "--undo" }).status, 0);
    dir.write("other.fpa", bytes("[Patch_Info]\r\nApplyTo=MAIN\r\n[Patch_Code]\r\n10:00\r\n2000:00"));

    const auto text = cli({ "check-fpa", "ColourStyle+BlankScreen.fpa", "fw.smg", "--styles", "a.sch" });
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out,
        "script         ColourStyle+BlankScreen.fpa\n"
        "CG15 file      fw.smg\n"
        "firmware       matches \"TW_TEST_01\"\n"
        "apply to       matches \"CG15\"\n"
        "verdict        passes: every line lands in a colour area of this file\n"
        "\n"
        "line  offset      length  lands in                     old -> new\n"
        "18    0x510       252     slot 2 style body            11365B80A5CAEF19... (252 bytes) -> "
        "1111111111111111... (252 bytes)  matches a.sch\n"
        "20    0xC86       1       Blank Screen                 A3 -> 00\n");

    std::vector<std::string> documents;
    ::mkdir("docs", 0755);
    const auto keep = [&documents](const std::string& doc) {
        const std::string path = "docs/" + std::to_string(documents.size()) + ".json";
        std::ofstream(path) << doc;
        documents.push_back(path);
    };
    const auto passing = cliJson({ "check-fpa", "ColourStyle+BlankScreen.fpa", "fw.smg", "--styles", "a.sch" });
    EXPECT_EQ(passing.status, 0);
    keep(passing.out);
    const json p = json::parse(passing.out);
    EXPECT_EQ(p["lines"][0]["matches"][0]["text"], "a.sch");
    EXPECT_EQ(p["lines"][1]["region"], "blankScreen");

    const auto failing = cliJson({ "check-fpa", "other.fpa", "fw.smg" });
    EXPECT_EQ(failing.status, 1);
    keep(failing.out);
    const json f = json::parse(failing.out);
    EXPECT_FALSE(f["passes"].get<bool>());
    EXPECT_EQ(f["lines"][1]["region"], "pastEnd");
    EXPECT_TRUE(f["lines"][1]["old"].is_null());
    EXPECT_EQ(f["faults"].size(), 4U);
    size_t errors = 0;
    for (size_t at = 0; at < failing.err.size(); at = failing.err.find('\n', at) + 1, ++errors)
        keep(failing.err.substr(at, failing.err.find('\n', at) - at));
    EXPECT_EQ(errors, 4U);

    const auto undo = cliJson({ "undo-fpa", "ColourStyle+BlankScreen.fpa", "fw.smg", "-o", "docs" });
    EXPECT_EQ(undo.status, 0) << undo.err;
    keep(undo.out);
    const auto applied = cliJson({ "apply-fpa", "ColourStyle+BlankScreen.fpa", "fw.smg" });
    EXPECT_EQ(applied.status, 0) << applied.err;
    keep(applied.out);

    std::vector<std::string> args { TINTWRIGHT_SOURCE_DIR "/tests/cli/validate_json.py",
        TINTWRIGHT_SOURCE_DIR "/docs/cli-json.schema.json" };
    args.insert(args.end(), documents.begin(), documents.end());
    const auto valid = fixtures::runCommand("/usr/bin/python3", args);
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
}

} // namespace
