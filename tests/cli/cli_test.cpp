/*
 * Runs tintwright-cli as a user would and compares its exit status, standard output and standard
 * error with exact texts. A test that needs files first makes a TempDir and fills it with built
 * CG15, SpColour or MultiFont files; the bare names in the arguments then refer to that folder, so
 * it has to exist before any run and outlive the last one. cli returns the plain text form of a
 * run and cliJson the JSON form, which is parsed. Reading files back and listing folders
 * afterwards shows what was written and, as important, what was not.
 */
#include "cli/cli.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using fixtures::Bytes;
using nlohmann::json;

// The expected form of a name in the JSON: `text` to read, `hex` with the exact bytes as capital
// hex digits. The caller gives both, so a test states the bytes itself and does not derive them:
// "fw.smg" goes with 66772E736D67.
json name(const std::string& text, const std::string& hex)
{
    // nlohmann reads a list of pairs that each begin with a string as an object, not as an array.
    return { { "text", text }, { "hex", hex } };
}

TEST(CliInfo, Cg15TextAndJson)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    // The third slot gets a name whose last letter is the single Latin-1 byte E9, which is not
    // valid UTF-8 on its own.
    shape.names[2] = "Caf\xE9";
    dir.write("fw.smg", fixtures::cg15(shape));
    const auto text = cli({ "info", "fw.smg" });
    EXPECT_EQ(text.status, 0) << text.err;
    EXPECT_NE(text.out.find("tw_test_01"), std::string::npos);
    EXPECT_NE(text.out.find("0x400 (1024)"), std::string::npos);
    // Columns are counted in characters: "Café" (five bytes shown) lines up.
    EXPECT_NE(text.out.find("\n3     Caf\xC3\xA9                   stored   1234       18B4518D\n"), std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("\n1     Moto                   default  01A3       9227552B\n"), std::string::npos)
        << text.out;

    const auto out = cliJson({ "info", "fw.smg" });
    ASSERT_EQ(out.status, 0) << out.err;
    const json j = json::parse(out.out);
    EXPECT_EQ(j["schemaVersion"], 1);
    EXPECT_EQ(j["command"], "info");
    ASSERT_EQ(j["files"].size(), 1u);
    const json& f = j["files"][0];
    EXPECT_EQ(f["type"], "cg15");
    EXPECT_EQ(f["file"], name("fw.smg", "66772E736D67"));
    EXPECT_EQ(f["firmwareName"]["text"], "tw_test_01");
    // JSON gives offsets as plain decimal numbers; the text form above shows this one as 0x400
    // (1024).
    EXPECT_EQ(f["styleTableOffset"], 1024);
    EXPECT_EQ(f["nameTableOffset"], 2708);
    EXPECT_EQ(f["blankScreenOffset"], 3206);
    EXPECT_EQ(f["namesStored"], true);
    EXPECT_EQ(f["layoutOk"], true);
    ASSERT_EQ(f["slots"].size(), 6u);
    // Slot 1 stores no name of its own, yet its default name is reported, with `stored` false.
    EXPECT_EQ(f["slots"][0],
        (json { { "slot", 1 }, { "styleName", name("Moto", "4D6F746F") }, { "stored", false }, { "stringId", "01A3" },
            { "bodyCrc32", "9227552B" } }));
    EXPECT_EQ(f["slots"][2]["styleName"], name("Caf\xC3\xA9", "436166E9")); // Latin-1 shown as UTF-8
}

TEST(CliInfo, SpColourByItsSignatureOrItsName)
{
    fixtures::TempDir dir;
    dir.write("s.sch", fixtures::spColour("Ocean", 0x7F));
    dir.write("ocean.data", fixtures::spColour("Ocean", 0x7F));
    // 304 bytes is the full size of a SpColour file, so the signature is the only thing wrong with
    // it.
    dir.write("bad.sch", fixtures::spColour("Ocean", 0x7F, 304, "SCX"));
    const auto r = cliJson({ "info", "s.sch", "ocean.data" });
    ASSERT_EQ(r.status, 0) << r.err;
    const json j = json::parse(r.out);
    ASSERT_EQ(j["files"].size(), 2u);
    EXPECT_EQ(j["files"][0]["type"], "spcolour");
    EXPECT_EQ(j["files"][0]["styleName"], name("Ocean", "4F6365616E"));
    // Both files hold the same colours, so their sums must agree whichever way the file was
    // recognised.
    EXPECT_EQ(j["files"][0]["bodyCrc32"], j["files"][1]["bodyCrc32"]);
    EXPECT_EQ(j["files"][1]["file"]["text"], "ocean.data");

    // The .sch name alone makes info treat the file as SpColour, so the error speaks of the
    // missing signature and not of a bad CG15 file.
    const auto bad = cli({ "info", "bad.sch" });
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");
    EXPECT_EQ(bad.err, "tintwright-cli: bad.sch: not a SpColour file: no \"SCH\" signature at offsets 1, 3 and 5\n");
}

// Every file is described that can be; each other one gets its line on
// standard error, and the status tells that something failed.
TEST(CliInfo, SeveralFilesEachDescribedOrReported)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("s.sch", fixtures::spColour("Ocean"));
    // The missing file stands in the middle, so the run has to go on after a failure to reach
    // s.sch.
    const auto r = cli({ "info", "fw.smg", "missing.smg", "s.sch" });
    EXPECT_EQ(r.status, 1);
    // Position 0: the output begins with the first file, with nothing before it.
    EXPECT_EQ(r.out.find("CG15 file      fw.smg"), 0u) << r.out;
    EXPECT_NE(r.out.find("\n\nSpColour file  s.sch\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.err, "tintwright-cli: missing.smg: cannot open: No such file or directory\n");

    const auto j = cliJson({ "info", "fw.smg", "missing.smg", "s.sch" });
    EXPECT_EQ(j.status, 1);
    // Both streams stay valid JSON in a partial failure: the files that worked on standard output,
    // the error on standard error. parse throws if other text follows the document.
    EXPECT_EQ(json::parse(j.out)["files"].size(), 2u);
    EXPECT_EQ(json::parse(j.err)["error"]["file"]["text"], "missing.smg");
}

TEST(CliPlan, ListsEditsAndSaysWhereNothingChanges)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    const auto r = cli({ "plan", "fw.smg", "--slot", "2=a.sch", "--blank-screen" });
    ASSERT_EQ(r.status, 0) << r.err;
    // Slot K's body starts at 1024 + (K - 1) * 264 + 8. For slot 2 that is 1296, or 0x510, and the
    // body is 252 bytes long.
    EXPECT_NE(r.out.find("0x510       252     slot 2 style body"), std::string::npos) << r.out;
    // Slot 2 has no stored name in the default file, so the old name shows as empty.
    EXPECT_NE(r.out.find("\"\" -> \"Alpha\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Blank Screen"), std::string::npos);
    EXPECT_EQ(r.out.find("already holds"), std::string::npos);
    // plan only describes: no backup, script or temporary file may appear.
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "a.sch", "fw.smg" }));

    const json j = json::parse(cliJson({ "plan", "fw.smg", "--slot", "2=a.sch" }).out);
    EXPECT_EQ(j["action"], "patch");
    EXPECT_EQ(j["edits"][0]["offset"], 0x510);
    EXPECT_EQ(j["edits"][0]["kind"], "styleBody");
    // 252 body bytes of 0x11, each shown as two hex digits, give 504 times the digit 1.
    EXPECT_EQ(j["edits"][0]["new"], std::string(504, '1'));

    // From here on the file is changed, so the plans for the untouched file have to come first.
    ASSERT_EQ(cli({ "patch", "fw.smg", "--slot", "2=a.sch" }).status, 0);
    const auto again = cli({ "plan", "fw.smg", "--slot", "2=a.sch" });
    EXPECT_NE(again.out.find("slot 2 already holds exactly this style"), std::string::npos) << again.out;
    EXPECT_EQ(json::parse(cliJson({ "plan", "fw.smg", "--slot", "2=a.sch" }).out)["alreadyThere"], json::array({ 2 }));
}

TEST(CliPatch, PatchesWithBackupsAndOptions)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    // Kept from before the patch, to compare with the .Bak and with the bytes that must not
    // change.
    const Bytes fw = fixtures::readFile("fw.smg");
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    dir.write("mf.data", fixtures::multiFont(0x30));
    const auto r = cli({ "patch", "fw.smg", "--slot", "1=a.sch", "--slot", "4=a.sch", "--no-style-backup", "4",
        "--multifont", "mf.data", "--no-names" });
    ASSERT_EQ(r.status, 0) << r.err;
    // The order is fixed: style backups, then the .Bak, then the patched file. Slot 4 is patched
    // too but has no backup line, because of --no-style-backup 4. The .Bak is shown with its full
    // path, the others as bare names.
    EXPECT_EQ(r.out,
        "style backup   Moto.sch  (slot 1)\nbackup         " + dir.file("fw.Bak")
            + "\npatched        fw.smg  (5 edits)\n");
    const Bytes now = fixtures::readFile("fw.smg");
    EXPECT_EQ(now.size(), fw.size());
    EXPECT_EQ(now[1024 + 8], 0x11);
    // Slot 4's body: 1024 + 3 * 264 + 8 = 1824.
    EXPECT_EQ(now[1024 + 3 * 264 + 8], 0x11);
    // The MultiFont data begins 224 bytes after the start of the name table at 2708, so at 2932.
    EXPECT_EQ(now[2708 + 224], 0x30);
    EXPECT_TRUE(std::equal(now.begin() + 2708, now.begin() + 2708 + 192, fw.begin() + 2708)); // --no-names
    EXPECT_EQ(fixtures::readFile("fw.Bak"), fw);
    EXPECT_TRUE(fixtures::exists("Moto.sch"));
    EXPECT_FALSE(fixtures::exists("Jade.sch"));
}

// The CG15 file could not be replaced: a failure, told on standard error
// only, with where the patch was kept.
TEST(CliPatch, ReadOnlyFileIsAFailureOnStandardErrorOnly)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    ::chmod("fw.smg", 0444);
    dir.write("a.sch", fixtures::spColour("Alpha"));
    // --no-backup leaves out the .Bak; the temporary file takes the firmware's name with .tmp in
    // place of .smg.
    const auto r = cli({ "patch", "fw.smg", "--slot", "1=a.sch", "--no-backup" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err,
        "tintwright-cli: fw.smg: could not be replaced; the patched file is kept as " + dir.file("fw.tmp") + "\n");
    EXPECT_TRUE(fixtures::exists("fw.tmp"));

    ::unlink("fw.tmp"); // a write-protected ".tmp" is never replaced
    const auto j = cliJson({ "patch", "fw.smg", "--slot", "1=a.sch", "--no-backup" });
    EXPECT_EQ(j.out, "");
    const json e = json::parse(j.err);
    EXPECT_EQ(e["outcome"], "tempKept");
    // The temporary file comes last in the list, after any backup written before it.
    EXPECT_EQ(e["written"].back()["role"], "temp");
    // This field holds a longer text of several lines with "\r\n" between them, unlike the single
    // line of the plain form.
    EXPECT_EQ(e["message"],
        "Unable to Overwrite Original File - Temp file created instead\r\n\r\nRename and then "
        "Flash to Phone\r\n\r\nDont Forget to update your Dynamic Prompt File\r\n\r\nSystem "
        "Will Now Reset");
    EXPECT_EQ(e["status"], 1);
}

// Batches: each firmware file's backups go to a folder of their own, so
// equal style names and ".Bak" names never meet.
TEST(CliPatch, BackupDirKeepsEveryFirmwaresBackupsApart)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape other;
    // A different firmware name makes the two files differ, so a backup put in the wrong folder
    // shows when the bytes are compared.
    other.firmwareName = "other_fw";
    ::mkdir("one", 0755);
    ::mkdir("two", 0755);
    ::mkdir("backups", 0755);
    ::mkdir("backups/one", 0755);
    ::mkdir("backups/two", 0755);
    // Both files are called phone.smg and have the same style in slot 1, so in one shared folder
    // both phone.Bak and Moto.sch would collide.
    dir.write("one/phone.smg", fixtures::cg15());
    dir.write("two/phone.smg", fixtures::cg15(other));
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    for (const char* which : { "one", "two" }) {
        const auto r = cliJson({ "patch", std::string(which) + "/phone.smg", "--slot", "1=a.sch", "--backup-dir",
            std::string("backups/") + which });
        ASSERT_EQ(r.status, 0) << r.err;
        const json j = json::parse(r.out);
        // The style backup comes before the .Bak in the list, as in the text output.
        EXPECT_EQ(j["written"][0]["name"]["text"], std::string("backups/") + which + "/Moto.sch");
        EXPECT_EQ(j["written"][1]["name"]["text"], std::string("backups/") + which + "/phone.Bak");
    }
    // The fixture builds the same bytes each time, so a fresh one stands for the file before the
    // patch.
    EXPECT_EQ(fixtures::readFile("backups/one/phone.Bak"), fixtures::cg15());
    EXPECT_EQ(fixtures::readFile("backups/two/phone.Bak"), fixtures::cg15(other));
    EXPECT_TRUE(fixtures::exists("backups/one/Moto.sch"));
    EXPECT_TRUE(fixtures::exists("backups/two/Moto.sch"));
    // With --backup-dir nothing may appear beside the firmware file, nor in the current folder, as
    // the next check shows.
    EXPECT_EQ(fixtures::listFolder("one"), std::vector<std::string> { "phone.smg" });
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "a.sch", "backups", "one", "two" }));
}

TEST(CliFpa, WritesIntoTheOutputFolder)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ::mkdir("out", 0755);
    const auto r = cli({ "fpa", "fw.smg", "--slot", "3=a.sch", "--blank-screen", "-o", "out" });
    ASSERT_EQ(r.status, 0) << r.err;
    // The script is named after its parts, joined by "+"; with a slot alone it is ColourStyle.fpa.
    EXPECT_EQ(r.out, "written        out/ColourStyle+BlankScreen.fpa\n");
    const Bytes script = fixtures::readFile("out/ColourStyle+BlankScreen.fpa");
    const std::string text(script.begin(), script.end());
    // Slot 3's body starts at 1024 + 2 * 264 + 8 = 1560, which is 618 in hex, and its first bytes
    // are the 0x11 of a.sch.
    EXPECT_NE(text.find("\r\n618:1111"), std::string::npos);
    // The last ten characters are two line breaks (4) and C86:00 (6): the blank screen byte at
    // 3206 ends the script, with no line break after it.
    EXPECT_EQ(text.substr(text.size() - 10), "\r\n\r\nC86:00");
}

// Every failure: its exit status, one line on standard error, and nothing
// at all on standard output.
TEST(CliErrors, StatusAndOneLineNamingTheFile)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape upper;
    // Differs from the right marker in case only, so the check must compare the exact bytes.
    upper.marker = "DRM";
    dir.write("bad.smg", fixtures::cg15(upper));
    dir.write("fw.smg", fixtures::cg15());
    dir.write("-dash.smg", fixtures::cg15());
    // Four bytes short of the 304 needed.
    dir.write("short.sch", fixtures::spColour("Short", 0, 300));
    dir.write("a.sch", fixtures::spColour("A"));
    ::mkdir("folder.smg", 0755);
    // The same list in the same order ends three of the messages, so a new command has to be added
    // here as well.
    const std::string commands
        = "the commands are info, plan, patch, fpa, restore, extract, verify, check-fpa, apply-fpa, undo-fpa\n";
    // `message` is what follows "tintwright-cli: ", with its newline. The comparison is exact, so
    // a second line would fail too.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    } cases[] = {
        { { "info", "missing.smg" }, 1, "missing.smg: cannot open: No such file or directory\n" },
        { { "info", "folder.smg" }, 1, "folder.smg: cannot open: Is a directory\n" },
        { { "info", "bad.smg" }, 1,
            "bad.smg: not a CG15 file: expected \"drm\" (64 72 6D) at offset 201, found 44 52 4D\n" },
        { { "plan", "fw.smg", "--slot", "1=short.sch" }, 1,
            "short.sch: too short for a SpColour file: 300 bytes, 304 needed\n" },
        { { "fpa", "fw.smg", "--slot", "1=a.sch", "--multifont", "none.data" }, 1,
            "none.data: cannot open: No such file or directory\n" },
        { { "patch", "fw.smg", "--slot", "1=a.sch", "--multifont", "none.data" }, 1,
            "none.data: cannot open: No such file or directory\n" },
        { { "plan", "fw.smg", "--slot", "1:a.sch" }, 2, "--slot takes K=FILE with K from 1 to 6, not \"1:a.sch\"\n" },
        { { "plan", "fw.smg", "--slot", "0=a.sch" }, 2, "--slot takes K=FILE with K from 1 to 6, not \"0=a.sch\"\n" },
        { { "plan", "fw.smg", "--slot", "7=a.sch" }, 2, "--slot takes K=FILE with K from 1 to 6, not \"7=a.sch\"\n" },
        { { "plan", "fw.smg", "--slot", "1=a.sch", "--slot", "1=a.sch" }, 2, "slot 1 is given twice\n" },
        { { "plan", "fw.smg" }, 2, "give at least one --slot K=FILE.sch\n" },
        { { "plan", "fw.smg", "--restore", "--slot", "1=a.sch" }, 2,
            "plan --restore takes no --slot, --multifont, --blank-screen or --no-names\n" },
        { { "frobnicate" }, 2, "unknown command \"frobnicate\"; " + commands },
        { { "--version", "frobnicate" }, 2, "unknown command \"frobnicate\"; " + commands },
        { {}, 2, "no command given; " + commands },
        { { "plan", "--bogus", "fw.smg" }, 2, "plan: The following argument was not expected: --bogus\n" },
        { { "patch", "--slot", "1=a.sch" }, 2, "patch: FILE.smg is required\n" },
        { { "fpa", "fw.smg", "--slot", "1=a.sch", "-o", "nowhere" }, 2,
            "fpa: --output: Directory does not exist: nowhere\n" },
    };
    for (const Case& c : cases) {
        const auto r = cli(c.args);
        // One case has no arguments at all, and args[0] on an empty vector is undefined behaviour.
        const std::string words = c.args.empty() ? "(none)" : c.args[0];
        EXPECT_EQ(r.status, c.status) << words;
        EXPECT_EQ(r.err, "tintwright-cli: " + c.message) << words;
        EXPECT_EQ(r.out, "") << words;
    }
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15()); // nothing was patched
    // The patch with a missing MultiFont file must not leave a style backup, .Bak or temporary
    // file either, so its inputs have to be read before anything is written.
    EXPECT_EQ(fixtures::listFolder(dir.path()),
        (std::vector<std::string> { "-dash.smg", "a.sch", "bad.smg", "folder.smg", "fw.smg", "short.sch" }));
}

// A byte that would reach a terminal as a control: C0 (the line's own end
// aside), DEL or C1.
bool holdsControl(const std::string& text)
{
    // Drops one newline at the very end. Any other newline counts as a control, and an empty text
    // holds none.
    const std::string body = !text.empty() && text.back() == '\n' ? text.substr(0, text.size() - 1) : text;
    return std::any_of(body.begin(), body.end(), [](char c) {
        // char may be signed: 0x9B would then be negative and pass for a value below 0x20.
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || (b >= 0x7F && b < 0xA0);
    });
}

// An argument quoted in a usage error (CLI11's words or the program's own)
// shows a control byte as "?", as a file's name does; --json says the same
// in every text field and keeps the exact bytes only in "hex".
TEST(CliErrors, ControlBytesInArgumentsShowAsQuestionMarks)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("A"));
    // Only the escape byte itself is replaced; the printable rest of the sequence stays, giving
    // "?[5mX".
    const std::string blink = "\x1B[5mX";
    // The literal is split because a hex escape takes in every hex digit that follows, so "\x9B1m"
    // would be read as \x9B1. The three bytes show as two question marks: one for DEL, one for the
    // pair C2 9B.
    const std::string delAndCsi = std::string("\x7F\xC2\x9B") + "1m"; // DEL, then C1 as UTF-8
    const std::string commands
        = "the commands are info, plan, patch, fpa, restore, extract, verify, check-fpa, apply-fpa, undo-fpa";
    // `line` has no newline here, because the JSON field of that name has none; the plain text
    // check adds it.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string line;
    } cases[] = {
        { { blink }, 2, "unknown command \"?[5mX\"; " + commands },
        { { "a\nb" }, 2, "unknown command \"a?b\"; " + commands },
        { { "extract", "fw.smg", "-o", blink }, 2, "extract: --output: Directory does not exist: ?[5mX" },
        { { "patch", "fw.smg", "--slot", "1=a.sch", "--backup-dir", delAndCsi }, 2,
            "patch: --backup-dir: Directory does not exist: ??1m" },
        { { "plan", "fw.smg", "--slot", "1\x1B=a.sch" }, 2,
            "--slot takes K=FILE with K from 1 to 6, not \"1?=a.sch\"" },
        { { "plan", "fw.smg", "--slot=\x9B" }, 2, "--slot takes K=FILE with K from 1 to 6, not \"?\"" },
        { { "extract", "fw.smg", "--slot", blink }, 2, "extract: --slot: Value ?[5mX not in range 1 to 6" },
        { { "plan", "fw.smg", "--bogus\x1B[2J" }, 2, "plan: The following argument was not expected: --bogus?[2J" },
        { { "info", "\x1B]0;t\a.smg" }, 1, "?]0;t?.smg: cannot open: No such file or directory" },
        { { "plan", "fw.smg", "--slot", "1=" + blink + ".sch" }, 1,
            "?[5mX.sch: cannot open: No such file or directory" },
    };
    for (const Case& c : cases) {
        const std::string words = c.args.back();
        // Each case runs twice, once for each form of output, so it must fail without changing
        // what the second run finds.
        const auto text = cli(c.args);
        EXPECT_EQ(text.status, c.status) << words;
        EXPECT_EQ(text.err, "tintwright-cli: " + c.line + "\n") << words;
        EXPECT_FALSE(holdsControl(text.err)) << words;

        const auto asJson = cliJson(c.args);
        EXPECT_EQ(asJson.status, c.status) << words;
        const json error = json::parse(asJson.err)["error"];
        EXPECT_EQ(error["line"], "tintwright-cli: " + c.line) << words;
        // `error` is const, and operator[] on a const object requires the key to exist: the
        // program has to write all four fields, even when one has no text.
        for (const char* field : { "line", "happened", "cause", "message" }) {
            // A field that does not apply is not a string, and get<std::string> would throw on it.
            if (error[field].is_string()) {
                EXPECT_FALSE(holdsControl(error[field].get<std::string>())) << words << " " << field;
            }
        }
        // Usage errors concern no file, so they are passed over here. The cases that do name one
        // all have an escape byte in the name, which must survive as 1B.
        if (error["file"].is_object()) {
            EXPECT_NE(error["file"]["hex"].get<std::string>().find("1B"), std::string::npos) << words;
        }
    }
}

TEST(CliErrors, DoubleDashEndsTheOptions)
{
    fixtures::TempDir dir;
    dir.write("-dash.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    // Without the "--" the leading dash would make the file name look like an option.
    const auto r = cli({ "patch", "--slot", "1=a.sch", "--no-backup", "--", "-dash.smg" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(fixtures::readFile("-dash.smg")[1024 + 8], 0x11);
    // The first "--" ends the program's own options before the command, the second those of info.
    EXPECT_EQ(cli({ "--", "info", "--", "-dash.smg" }).status, 0);
}

// A MultiFont data file too short for its patch data is named, with its
// size, and nothing is written.
TEST(CliErrors, AShortMultiFontFileIsNamed)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha"));
    // One byte less than the 240 needed, to test the limit itself.
    dir.write("short.data", fixtures::multiFont(0x40, 239));
    for (const char* command : { "patch", "fpa" }) {
        const auto r = cli({ command, "fw.smg", "--slot", "1=a.sch", "--multifont", "short.data" });
        EXPECT_EQ(r.status, 1) << command;
        EXPECT_EQ(r.out, "") << command;
        EXPECT_EQ(r.err, "tintwright-cli: short.data: too short for a MultiFont data file: 239 bytes, 240 needed\n")
            << command;
    }
    // No style backup, .Bak or script: the size is checked before the first file is written.
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "a.sch", "fw.smg", "short.data" }));
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());
}

// A write the system stops (here a file size limit, as a full disk would)
// says why, after the program's own words.
TEST(CliErrors, AFailedWriteNamesTheSystemsReason)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha"));
    // The shell takes the program as $0 and its arguments as $@. Ignoring XFSZ matters: the signal
    // would otherwise kill the program, while ignored, which exec passes on, it makes the write
    // fail with an error. Two blocks are too few for the patched CG15 file. exec replaces the
    // shell, so the status and the message are the program's own.
    const auto r = fixtures::runCommand("/bin/sh",
        { "-c", "trap '' XFSZ; ulimit -f 2; exec \"$0\" \"$@\"", TINTWRIGHT_CLI, "patch", "fw.smg", "--slot",
            "1=a.sch" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tintwright-cli: fw.smg: cannot write the patched file or its backups: File too large\n");
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());
}

// A file the user may not read, named with the system's reason. Root may
// read anything, so as root the program runs as "nobody".
TEST(CliErrors, AnUnreadableFileSaysPermissionDenied)
{
    fixtures::TempDir dir;
    ::chmod(dir.path().c_str(), 0755);
    dir.write("s.sch", fixtures::spColour("Ocean"));
    ::chmod("s.sch", 0);
    // The folder was opened to other users above because the user switched to has to reach s.sch:
    // a folder it could not enter would give the same "Permission denied" for the wrong reason.
    const auto r = ::geteuid() == 0 ? fixtures::runCommand("/usr/bin/setpriv",
                       { "--reuid=65534", "--regid=65534", "--clear-groups", TINTWRIGHT_CLI, "info", "s.sch" })
                                    : cli({ "info", "s.sch" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tintwright-cli: s.sch: cannot open: Permission denied\n");
}

// A name the program itself refuses to write over is reported with the
// reason it was refused, never with the reason of an earlier, unrelated call.
TEST(CliErrors, ARefusedOutputNameSaysWhy)
{
    fixtures::TempDir dir;
    dir.write("a.sch", fixtures::spColour("Alpha"));
    dir.write("fw.smg", fixtures::cg15());
    // The input already has the name its backup would get, so writing the .Bak would destroy the
    // file being read.
    dir.write("self.Bak", fixtures::cg15());
    dir.write("locked.smg", fixtures::cg15());
    // An existing backup that is write-protected must be refused, not replaced.
    dir.write("locked.Bak", Bytes(10, 1));
    ::chmod("locked.Bak", 0444);
    // Here a folder takes the place of the .Bak.
    dir.write("folder.smg", fixtures::cg15());
    ::mkdir("folder.Bak", 0755);
    // The name fpa gives a script with styles only, written in the current folder when no --output
    // is given.
    dir.write("ColourStyle.fpa", Bytes(10, 1));
    ::chmod("ColourStyle.fpa", 0444);
    fixtures::Cg15Shape slashed;
    // The style backup is named after the style, so this slash would turn x/y.sch into a path in
    // another folder. Its case passes --no-backup, which leaves the style backup as the only one
    // to refuse.
    slashed.names[0] = "x/y";
    dir.write("slashed.smg", fixtures::cg15(slashed));
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        { { "patch", "self.Bak", "--slot", "1=a.sch" },
            dir.file("self.Bak") + ": cannot create: it is one of the files this command reads\n" },
        { { "patch", "locked.smg", "--slot", "1=a.sch" },
            dir.file("locked.Bak") + ": cannot create: Permission denied\n" },
        { { "patch", "folder.smg", "--slot", "1=a.sch" },
            dir.file("folder.Bak") + ": cannot create: Is a directory\n" },
        { { "fpa", "fw.smg", "--slot", "1=a.sch" }, "ColourStyle.fpa: cannot create: Permission denied\n" },
        { { "patch", "slashed.smg", "--slot", "1=a.sch", "--no-backup" },
            "x/y.sch: cannot create: Invalid argument\n" },
    };
    for (const Case& c : cases) {
        const auto r = cli(c.args);
        EXPECT_EQ(r.status, 1) << c.args[1];
        EXPECT_EQ(r.err, "tintwright-cli: " + c.message) << c.args[1];
        EXPECT_EQ(r.out, "") << c.args[1];
    }
    // A refused backup has to stop the command before the firmware file is touched.
    EXPECT_EQ(fixtures::readFile("self.Bak"), fixtures::cg15());
    EXPECT_EQ(fixtures::readFile("locked.smg"), fixtures::cg15());
    EXPECT_EQ(fixtures::readFile("slashed.smg"), fixtures::cg15(slashed));
}

// The help is the source of the manual page: every command lists its
// options and the exit status.
TEST(CliHelp, EveryLevelListsItsOptionsAndTheExitStatus)
{
    // Each entry pairs a command line with texts its help must contain, in any order. They are
    // plain substrings, so layout and descriptions are left free here.
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> levels {
        { { "--help" }, { "info", "plan", "patch", "fpa", "restore", "--version", "Examples:" } },
        { { "info", "--help" }, { "FILE...", "--json" } },
        { { "plan", "--help" },
            { "--slot K=FILE", "--multifont FILE", "--blank-screen", "--no-names", "--restore", "--backup-dir DIR",
                "--json" } },
        { { "patch", "--help" },
            { "--slot K=FILE", "--multifont FILE", "--blank-screen", "--no-names", "--no-backup", "--no-style-backup K",
                "--backup-dir DIR", "--json", "Files written:" } },
        { { "fpa", "--help" }, { "--slot K=FILE", "--multifont FILE", "--blank-screen", "-o,--output DIR", "--json" } },
        { { "restore", "--help" }, { "FILE.smg", "--backup-dir DIR", "--json" } },
        { { "--help-all" },
            { "info", "FILE ...", "--restore", "--no-style-backup K", "-o,--output DIR", "restore",
                "--backup-dir DIR" } },
    };
    for (const auto& [args, words] : levels) {
        const auto r = cli(args);
        EXPECT_EQ(r.status, 0) << args[0];
        EXPECT_EQ(r.err, "");
        for (const std::string& w : words)
            EXPECT_NE(r.out.find(w), std::string::npos) << args[0] << " lacks " << w;
        // The wording after status 1 is left open. A command with its own statuses does not fit
        // this list: check-fpa, for one, begins with "0  every line lands".
        EXPECT_NE(r.out.find("Exit status:\n  0  done\n  1  "), std::string::npos) << args[0];
        EXPECT_NE(r.out.find("  2  wrong usage\n"), std::string::npos) << args[0];
    }
    EXPECT_EQ(cli({ "--version" }).out, "tintwright-cli 1.0.0\n");
}

} // namespace

namespace
{

// The README's examples of info and plan are the real output for files
// like the ones it names.
TEST(CliReadme, ExamplesOfInfoAndPlanAreTheRealOutput)
{
    // Read by its full path in the source tree, so the current folder does not matter.
    const Bytes readme = fixtures::readFile(TINTWRIGHT_SOURCE_DIR "/README.md");
    const std::string text(readme.begin(), readme.end());
    fixtures::TempDir dir;
    // The names and string ids have to match what the README prints; a change on one side needs
    // the same change on the other.
    fixtures::Cg15Shape phone;
    phone.firmwareName = "V3xx_R4513G_G_0E";
    phone.names[2] = "Deep Ocean";
    phone.stringIds = { 0x01A3, 0x01A4, 0x01A5, 0x01A6, 0x01A7, 0x01A8 };
    dir.write("phone.smg", fixtures::cg15(phone));
    dir.write("sunset.sch", fixtures::spColour("Sunset & Sand"));

    // Counts the examples really compared, so the test cannot pass by finding none.
    int checked = 0;
    const std::string prompt = "$ tintwright-cli ";
    // `at` is the newline before the prompt, so only a prompt at the start of a line counts; at +
    // 1 moves the next search past it.
    for (size_t at = text.find("\n" + prompt); at != std::string::npos; at = text.find("\n" + prompt, at + 1)) {
        const size_t lineEnd = text.find('\n', at + 1);
        std::vector<std::string> words;
        // Splits at white space only and knows no shell quotes, so an example whose argument holds
        // a space would not run as written.
        std::istringstream line(text.substr(at + 1 + prompt.size(), lineEnd - at - 1 - prompt.size()));
        for (std::string w; line >> w;)
            words.push_back(w);
        if (words[0] != "info" && words[0] != "plan")
            continue;
        // Restoring needs a patched file and its .Bak, and this folder has neither.
        if (std::find(words.begin(), words.end(), "--restore") != words.end())
            continue;
        // The output ends at the next prompt or at the closing fence, whichever comes first. A
        // search that finds nothing gives npos, the largest value, so min takes the other.
        size_t end = text.find("\n$ ", lineEnd);
        end = std::min(end, text.find("\n```", lineEnd));
        // `end` is the newline before that prompt or fence, and the length includes it. With
        // lineEnd 10 and end 50, the 40 characters from 11 to 50 are taken, so the text ends in a
        // newline as the program's output does.
        const std::string shown = text.substr(lineEnd + 1, end - lineEnd);
        const auto r = cli(words);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, shown) << text.substr(at + 1, lineEnd - at - 1);
        ++checked;
    }
    // Guards against a README whose layout no longer fits the search: without this the loop could
    // compare nothing and still succeed.
    EXPECT_GE(checked, 3);
}

} // namespace
