#include "support/run_command.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <nlohmann/json.hpp>

namespace {

using fixtures::Bytes;

fixtures::CommandResult cli(const std::vector<std::string>& args)
{
    return fixtures::runCommand(TINTWRIGHT_CLI, args);
}

TEST(CliInfo, Cg15TextAndJson)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names[2] = "Caf\xE9";
    dir.write("fw.smg", fixtures::cg15(shape));
    const auto text = cli({"info", "fw.smg"});
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("tw_test_01"), std::string::npos);
    EXPECT_NE(text.out.find("0x400 (1024)"), std::string::npos);

    const auto json = cli({"info", "fw.smg", "--json"});
    ASSERT_EQ(json.status, 0) << json.err;
    const auto j = nlohmann::json::parse(json.out);
    EXPECT_EQ(j["type"], "cg15");
    EXPECT_EQ(j["firmwareName"], "tw_test_01");
    EXPECT_EQ(j["styleTableOffset"], 1024);
    EXPECT_EQ(j["nameTableOffset"], 2708);
    EXPECT_EQ(j["blankScreenOffset"], 3206);
    ASSERT_EQ(j["slots"].size(), 6u);
    EXPECT_EQ(j["slots"][0], (nlohmann::json{{"slot", 1}, {"styleName", "Moto"}, {"stored", false}, {"stringId", "01A3"}}));
    EXPECT_EQ(j["slots"][2]["styleName"], "Caf\xC3\xA9");  // Latin-1 as UTF-8
    EXPECT_EQ(j["slots"][2]["stored"], true);
}

TEST(CliInfo, SpColourJson)
{
    fixtures::TempDir dir;
    dir.write("s.sch", fixtures::spColour("Ocean", 0x7F));
    const auto r = cli({"info", "s.sch", "--json"});
    ASSERT_EQ(r.status, 0) << r.err;
    const auto j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["type"], "spcolour");
    EXPECT_EQ(j["styleName"], "Ocean");
    EXPECT_EQ(j["bodyCrc32"].get<std::string>().size(), 8u);
}

TEST(CliPlan, ListsEditsAndSaysWhereNothingChanges)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    const auto r = cli({"plan", "fw.smg", "--slot", "2=a.sch", "--blank-screen"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("0x510       252     slot 2 style body"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\"\" -> \"Alpha\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Blank Screen"), std::string::npos);
    EXPECT_EQ(r.out.find("already holds"), std::string::npos);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string>{"a.sch", "fw.smg"}));

    ASSERT_EQ(cli({"patch", "fw.smg", "--slot", "2=a.sch"}).status, 0);
    const auto again = cli({"plan", "fw.smg", "--slot", "2=a.sch"});
    EXPECT_NE(again.out.find("slot 2 already holds exactly this style"), std::string::npos) << again.out;
}

TEST(CliPatch, PatchesWithBackupsAndOptions)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    const Bytes fw = fixtures::readFile("fw.smg");
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    dir.write("mf.data", fixtures::multiFont(0x30));
    const auto r = cli({"patch", "fw.smg", "--slot", "1=a.sch", "--slot", "4=a.sch", "--no-style-backup", "4",
                        "--multifont", "mf.data", "--no-names"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes now = fixtures::readFile("fw.smg");
    EXPECT_EQ(now.size(), fw.size());
    EXPECT_EQ(now[1024 + 8], 0x11);
    EXPECT_EQ(now[1024 + 3 * 264 + 8], 0x11);
    EXPECT_EQ(now[2708 + 224], 0x30);
    EXPECT_TRUE(std::equal(now.begin() + 2708, now.begin() + 2708 + 192, fw.begin() + 2708));  // --no-names
    EXPECT_EQ(fixtures::readFile("fw.Bak"), fw);
    EXPECT_TRUE(fixtures::exists("Moto.sch"));
    EXPECT_FALSE(fixtures::exists("Jade.sch"));
}

TEST(CliPatch, ReadOnlyFileIsARefusal)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    ::chmod("fw.smg", 0444);
    dir.write("a.sch", fixtures::spColour("Alpha"));
    const auto r = cli({"patch", "fw.smg", "--slot", "1=a.sch", "--no-backup"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(fixtures::exists("fw.tmp"));
}

TEST(CliFpa, WritesIntoTheOutputFolder)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ::mkdir("out", 0755);
    const auto r = cli({"fpa", "fw.smg", "--slot", "3=a.sch", "--blank-screen", "-o", "out"});
    ASSERT_EQ(r.status, 0) << r.err;
    const Bytes script = fixtures::readFile("out/ColourStyle+BlankScreen.fpa");
    const std::string text(script.begin(), script.end());
    EXPECT_NE(text.find("\r\n618:1111"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 10), "\r\n\r\nC86:00");
}

TEST(CliErrors, StatusAndOneLineNamingTheFile)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape upper;
    upper.marker = "DRM";
    dir.write("bad.smg", fixtures::cg15(upper));
    dir.write("fw.smg", fixtures::cg15());
    dir.write("short.sch", fixtures::spColour("Short", 0, 300));
    dir.write("a.sch", fixtures::spColour("A"));
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        {{"info", "missing.smg"}, 1, "tintwright-cli: missing.smg: cannot open: No such file or directory\n"},
        {{"info", "bad.smg"},
         1,
         "tintwright-cli: bad.smg: not a CG15 file: expected \"drm\" (64 72 6D) at offset 201, found 44 52 4D\n"},
        {{"plan", "fw.smg", "--slot", "1=short.sch"},
         1,
         "tintwright-cli: short.sch: too short for a SpColour file: 300 bytes, 304 needed\n"},
        {{"plan", "fw.smg", "--slot", "1:a.sch"}, 2, "tintwright-cli: --slot takes K=FILE with K from 1 to 6, not \"1:a.sch\"\n"},
        {{"plan", "fw.smg", "--slot", "0=a.sch"}, 2, "tintwright-cli: --slot takes K=FILE with K from 1 to 6, not \"0=a.sch\"\n"},
        {{"plan", "fw.smg", "--slot", "7=a.sch"}, 2, "tintwright-cli: --slot takes K=FILE with K from 1 to 6, not \"7=a.sch\"\n"},
        {{"plan", "fw.smg", "--slot", "1=a.sch", "--slot", "1=a.sch"}, 2, "tintwright-cli: slot 1 is given twice\n"},
        {{"plan", "fw.smg"}, 2, "tintwright-cli: give at least one --slot K=FILE.sch\n"},
        {{"patch", "fw.smg", "--slot", "1=a.sch", "--multifont", "none.data"},
         1,
         "tintwright-cli: none.data: cannot open: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        const auto r = cli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[1];
        EXPECT_EQ(r.err, c.message);
    }
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());  // nothing was patched
    EXPECT_EQ(cli({"--version"}).status, 0);
    EXPECT_EQ(cli({"patch", "--help"}).status, 0);
    EXPECT_EQ(cli({"frobnicate"}).status, 2);
    EXPECT_EQ(cli({}).status, 2);
}

}  // namespace
