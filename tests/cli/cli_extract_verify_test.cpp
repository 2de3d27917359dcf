// extract and verify run as the program: what they print, their status and
// their JSON, also when verify finds a byte no patch changes.
#include "cli/cli.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace
{

using nlohmann::json;

// Has the Python script check all the documents against the schema in one run. The file names are
// relative and start again at doc0.json on each call, so a second call in one test overwrites the
// first one's files. The script's output goes to `report` on success too, for the caller's failure
// message.
bool matchesSchema(const std::vector<std::string>& documents, std::string& report)
{
    std::vector<std::string> args { TINTWRIGHT_SOURCE_DIR "/tests/cli/validate_json.py",
        TINTWRIGHT_SOURCE_DIR "/docs/cli-json.schema.json" };
    for (size_t i = 0; i < documents.size(); ++i) {
        const std::string path = "doc" + std::to_string(i) + ".json";
        // The stream is a temporary, closed at the end of this statement, so the document is on
        // disk before the script runs.
        std::ofstream(path) << documents[i];
        args.push_back(path);
    }
    const auto check = fixtures::runCommand("/usr/bin/python3", args);
    report = check.out + check.err;
    return check.status == 0;
}

// A patched file with a byte changed outside the patch: the comparison is
// printed (text or JSON) and the fault is a failure on standard error.
TEST(CliVerify, ALocatedFaultFailsWithTheComparisonPrinted)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    // The patch leaves the fw.Bak that the verify calls below compare with; those without
    // --against find it themselves.
    ASSERT_EQ(cli({ "patch", "fw.smg", "--slot", "4=a.sch" }).status, 0);
    auto clean = cli({ "verify", "fw.smg", "--styles", "a.sch" });
    EXPECT_EQ(clean.status, 0) << clean.err;
    EXPECT_EQ(clean.err, "");
    // Only the old body's checksum is pinned here; the new body is tied to its file by the
    // "matches a.sch" line instead.
    EXPECT_NE(clean.out.find("slot 4  style body   changed    CRC-32 8E6E5EEA -> CRC-32 "), std::string::npos)
        << clean.out;
    EXPECT_NE(clean.out.find("  matches a.sch\n"), std::string::npos) << clean.out;
    EXPECT_NE(clean.out.find("        style name   changed    \"\" -> \"Alpha\"\n"), std::string::npos) << clean.out;
    EXPECT_NE(clean.out.find("outside        no byte differs"), std::string::npos) << clean.out;

    fixtures::Bytes patched = fixtures::readFile("fw.smg");
    // XOR with 1 changes a byte whatever it held. Two neighbours make one run, so the expected
    // counts are 2 bytes and 1 run, at 0xA40 in the text and 2624 in the JSON.
    patched[0xA40] ^= 1; // between the style table and the name table
    patched[0xA41] ^= 1;
    dir.write("fw.smg", patched);
    const auto text = cli({ "verify", "fw.smg" });
    EXPECT_EQ(text.status, 1);
    EXPECT_EQ(text.err,
        "tintwright-cli: fw.smg: 2 bytes differ outside the regions a patch may change, in 1 run, the first at "
        "0xA40\n");
    EXPECT_NE(text.out.find("               0xA40       2\n"), std::string::npos) << text.out;

    // With --json the comparison still goes to standard output and the error is a document of its
    // own on standard error, so each is parsed and checked against the schema.
    const auto j = cliJson({ "verify", "fw.smg", "--against", "fw.Bak" });
    EXPECT_EQ(j.status, 1);
    const json doc = json::parse(j.out);
    EXPECT_EQ(doc["clean"], false);
    EXPECT_EQ(doc["outside"]["runs"], json::parse(R"([{"offset":2624,"length":2}])"));
    // The array counts from 0: index 3 is slot 4.
    EXPECT_EQ(doc["slots"][3]["styleName"]["new"]["text"], "Alpha");
    const json error = json::parse(j.err);
    EXPECT_EQ(error["status"], 1);
    EXPECT_EQ(error["error"]["file"]["text"], "fw.smg");
    EXPECT_EQ(error["error"]["happened"],
        "2 bytes differ outside the regions a patch may change, in 1 run, the first at 0xA40");
    std::string report;
    EXPECT_TRUE(matchesSchema({ j.out, j.err }, report)) << report;
}

TEST(CliVerify, UsageAndTheBakItLooksFor)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    ::mkdir("kept", 0755);
    // x.smg does not exist, so status 2 rather than 1 shows that the two options are refused
    // together before the file is missed.
    EXPECT_EQ(cli({ "verify", "fw.smg", "--against", "x.smg", "--backup-dir", "kept" }).status, 2);
    const auto missing = cli({ "verify", "fw.smg", "--backup-dir", "kept" });
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "tintwright-cli: kept/fw.Bak: cannot open: No such file or directory\n");
    // An identical copy leaves no difference to report, and a file without any patch passes too.
    dir.write("kept/fw.Bak", fixtures::cg15());
    EXPECT_EQ(cli({ "verify", "fw.smg", "--backup-dir", "kept" }).status, 0);
}

// A file that ends inside a style body is still described: that slot has
// no checksum, the others have theirs.
TEST(CliInfo, ABodyPastTheEndHasNoChecksum)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.nameTableOffset = 400;
    shape.blankScreenOffset = 900;
    // The body takes 252 bytes and would end at 2604, 204 past the cut. The two offsets above lie
    // below 2400, so they stay inside the file.
    shape.size = 2400; // slot 6's record starts at 2344, its body at 2352
    dir.write("cut.smg", fixtures::cg15(shape));
    const auto text = cli({ "info", "cut.smg" });
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("\n6     Solar                  default  FFFF       - (past the end)\n"), std::string::npos)
        << text.out;
    const auto j = cliJson({ "info", "cut.smg" });
    // ASSERT, because parsing the output of a failed run could throw and hide the message.
    ASSERT_EQ(j.status, 0) << j.err;
    const json slots = json::parse(j.out)["files"][0]["slots"];
    EXPECT_TRUE(slots[5]["bodyCrc32"].is_null());
    EXPECT_TRUE(slots[4]["bodyCrc32"].is_string());
    std::string report;
    EXPECT_TRUE(matchesSchema({ j.out }, report)) << report;
}

TEST(CliExtract, WritesListsAndRefuses)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    // Index 2 is slot 3, the slot whose file is expected as "Deep Ocean.sch".
    shape.names[2] = "Deep Ocean";
    dir.write("fw.smg", fixtures::cg15(shape));
    ::mkdir("out", 0755);
    // The slots are asked for as 3, 1 but reported in slot order: written[0] is slot 1 and
    // written[1] is slot 3.
    const auto r = cliJson({ "extract", "fw.smg", "-o", "out", "--slot", "3", "--slot", "1" });
    ASSERT_EQ(r.status, 0) << r.err;
    const json doc = json::parse(r.out);
    ASSERT_EQ(doc["written"].size(), 2u);
    EXPECT_EQ(doc["written"][0]["name"]["text"], "out/Moto.sch");
    EXPECT_EQ(doc["written"][1]["styleName"]["text"], "Deep Ocean");
    EXPECT_EQ(fixtures::listFolder("out"), (std::vector<std::string> { "Deep Ocean.sch", "Moto.sch" }));
    // The body's CRC-32 is the one info shows for that slot.
    const json info = json::parse(cliJson({ "info", "fw.smg" }).out);
    EXPECT_EQ(doc["written"][1]["bodyCrc32"], info["files"][0]["slots"][2]["bodyCrc32"]);
    std::string report;
    EXPECT_TRUE(matchesSchema({ r.out }, report)) << report;

    // Without --slot all six are wanted. Slot 1's file exists, so the run fails, and the folder
    // still holding two files shows that the free names were not written either.
    const auto again = cli({ "extract", "fw.smg", "-o", "out" });
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.out, "");
    EXPECT_EQ(again.err, "tintwright-cli: out/Moto.sch: not replaced (give --force to replace it): File exists\n");
    EXPECT_EQ(fixtures::listFolder("out").size(), 2u);
    // With --force the two files are replaced and the other four added, which makes six.
    EXPECT_EQ(cli({ "extract", "fw.smg", "-o", "out", "--force" }).status, 0);
    EXPECT_EQ(fixtures::listFolder("out").size(), 6u);
    // Slots run from 1 to 6, so 7 is a usage error, status 2, not a failed run.
    EXPECT_EQ(cli({ "extract", "fw.smg", "--slot", "7" }).status, 2);
}

} // namespace
