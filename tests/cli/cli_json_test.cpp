#include "cli/cli.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace
{

using fixtures::Bytes;
using nlohmann::json;

// A final newline adds no empty entry: "a\nb\n" gives two lines. Without one, end is npos and the
// count passed to substr is larger than what is left, so substr takes the rest.
std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        const size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// Every command, as it succeeds and as it fails, answers --json with
// documents that match docs/cli-json.schema.json: one on standard output
// for a success, one a line on standard error for each failure.
TEST(CliJson, EveryCommandMatchesTheSchema)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape named;
    named.names = { "Moto", "", "Caf\xE9", "", "", "Tab\tName" };
    fixtures::Cg15Shape broken;
    broken.blankScreenOffset = 5000; // past the end
    fixtures::Cg15Shape upper;
    upper.marker = "DRM";
    dir.write("fw.smg", fixtures::cg15(named));
    dir.write("broken.smg", fixtures::cg15(broken));
    dir.write("bad.smg", fixtures::cg15(upper));
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x10));
    dir.write("ro.smg", fixtures::cg15());
    ::chmod("ro.smg", 0444);
    ::mkdir("kept", 0755);
    ::mkdir("out", 0755);
    const std::vector<std::string> all { "--slot", "1=a.sch", "--slot", "3=a.sch", "--multifont", "MultiFontInfo.Data",
        "--blank-screen" };
    const auto with = [&all](std::vector<std::string> words) {
        words.insert(words.end(), all.begin(), all.end());
        return words;
    };
    struct Run {
        std::vector<std::string> args;
        int status;
    } runs[] = {
        { { "info", "fw.smg", "a.sch", "broken.smg" }, 0 },
        { { "info", "fw.smg", "missing.smg", "bad.smg" }, 1 },
        { with({ "plan", "fw.smg" }), 0 },
        { with({ "plan", "broken.smg" }), 1 },
        { with({ "fpa", "fw.smg", "-o", "out" }), 0 },
        { with({ "fpa", "bad.smg" }), 1 },
        { with({ "fpa", "fw.smg", "-o", "out", "--undo" }), 0 },
        { { "check-fpa", "out/ColourStyle+Multifont+BlankScreen.fpa", "fw.smg", "--styles", "a.sch" }, 0 },
        { { "check-fpa", "out/ColourStyle+Multifont+BlankScreen.fpa", "bad.smg" }, 1 },
        { { "undo-fpa", "out/ColourStyle+Multifont+BlankScreen.fpa", "fw.smg", "-o", "kept" }, 0 },
        { { "apply-fpa", "out/ColourStyle+Multifont+BlankScreen.fpa", "ro.smg", "--no-backup" }, 1 },
        { with({ "patch", "fw.smg", "--backup-dir", "kept" }), 0 },
        { { "verify", "fw.smg", "--backup-dir", "kept", "--styles", "a.sch" }, 0 },
        { { "verify", "fw.smg" }, 1 },
        { { "extract", "fw.smg", "-o", "out", "--slot", "1", "--slot", "3" }, 0 },
        { { "extract", "fw.smg", "-o", "out", "--slot", "3" }, 1 },
        { { "plan", "--restore", "fw.smg", "--backup-dir", "kept" }, 0 },
        { { "restore", "fw.smg", "--backup-dir", "kept" }, 0 },
        { { "restore", "fw.smg" }, 1 },
        { with({ "patch", "ro.smg", "--no-backup" }), 1 },
        { { "patch", "fw.smg", "--slot", "9=a.sch" }, 2 },
        { { "apply-fpa", "out/ColourStyle+Multifont+BlankScreen.fpa", "fw.smg", "--no-backup" }, 0 },
        { { "apply-fpa", "out/ColourStyle+Multifont+BlankScreen.fpa" }, 2 },
        { { "bogus" }, 2 },
    };
    std::vector<std::string> documents;
    const auto keep = [&documents](const std::string& text) {
        const std::string path = "docs/" + std::to_string(documents.size()) + ".json";
        std::ofstream(path) << text;
        documents.push_back(path);
    };
    ::mkdir("docs", 0755);
    for (const Run& run : runs) {
        const auto r = cliJson(run.args);
        const std::string what = run.args[0] + " " + (run.args.size() > 1 ? run.args[1] : "");
        EXPECT_EQ(r.status, run.status) << what << ": " << r.err;
        if (run.status == 0) {
            EXPECT_EQ(r.err, "") << what;
            keep(r.out);
        } else if (run.args[0] != "info") {
            EXPECT_EQ(r.out, "") << what;
        }
        if (run.status != 0) {
            ASSERT_FALSE(r.err.empty()) << what;
            EXPECT_EQ(r.err.back(), '\n');
            for (const std::string& line : linesOf(r.err)) {
                EXPECT_EQ(json::parse(line)["status"], run.status) << what;
                keep(line);
            }
        }
    }
    const auto check = fixtures::runCommand("/usr/bin/python3", [&] {
        std::vector<std::string> args { TINTWRIGHT_SOURCE_DIR "/tests/cli/validate_json.py",
            TINTWRIGHT_SOURCE_DIR "/docs/cli-json.schema.json" };
        args.insert(args.end(), documents.begin(), documents.end());
        return args;
    }());
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_NE(
        check.out.find(std::to_string(documents.size()) + " of " + std::to_string(documents.size())), std::string::npos)
        << check.out;
}

std::string fromHex(const std::string& hex)
{
    std::string bytes;
    // Takes two digits a step, so "4D6F" becomes "Mo"; an odd last digit is ignored.
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Names with control bytes and Latin-1 bytes come back exactly from "hex",
// however "text" had to show them.
TEST(CliJson, NamesRecoverTheExactBytes)
{
    fixtures::TempDir dir;
    const std::string styleName = "Ro\x1B[1m\xE9";
    const std::string file = "odd\x01\xFF name.smg";
    fixtures::Cg15Shape shape;
    shape.names[0] = styleName;
    dir.write(file, fixtures::cg15(shape));
    dir.write("a.sch", fixtures::spColour("Alpha"));
    const auto info = cliJson({ "info", file });
    ASSERT_EQ(info.status, 0) << info.err;
    const json f = json::parse(info.out)["files"][0];
    EXPECT_EQ(fromHex(f["file"]["hex"]), file);
    // The control byte 01 is shown as "?" and FF as the UTF-8 pair C3 BF, so the text alone cannot
    // give the name back.
    EXPECT_EQ(f["file"]["text"], "odd?\xC3\xBF name.smg");
    EXPECT_EQ(fromHex(f["slots"][0]["styleName"]["hex"]), styleName);
    EXPECT_EQ(f["slots"][0]["styleName"]["text"], "Ro?[1m\xC3\xA9");

    const auto patched = cliJson({ "patch", file, "--slot", "1=a.sch", "--no-backup" });
    ASSERT_EQ(patched.status, 0) << patched.err;
    const json written = json::parse(patched.out)["written"];
    // The style backup is written even with --no-backup, and its file name carries the raw bytes
    // of the old style name.
    EXPECT_EQ(fromHex(written[0]["name"]["hex"]), styleName + ".sch");
    EXPECT_TRUE(fixtures::exists(fromHex(written[0]["name"]["hex"])));
}

} // namespace
