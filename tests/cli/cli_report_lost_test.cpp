// A report that cannot be written (standard output a full disk or a closed
// pipe) after a command's files are in place is no failure: its own status,
// and a line on standard error that names the files, so that nobody runs a
// patch that was done once more.
#include "cli/cli.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>

namespace
{

using fixtures::Bytes;
using nlohmann::json;

// Where the command's standard output goes, as a shell sets it up before it
// runs the command. The pipe's reading end is closed before the command
// starts, so every write fails (by SIGPIPE, unless the command ignores it).
struct Stdout {
    const char* what;
    const char* shell;
    const char* cause; // the system's words for the failed write
};
const Stdout outputs[] = {
    { "a full disk", "exec \"$0\" \"$@\" >/dev/full", "No space left on device" },
    { "a closed pipe", "mkfifo .pipe && exec 3<>.pipe >.pipe 3<&- && rm .pipe && exec \"$0\" \"$@\"", "Broken pipe" },
};

fixtures::CommandResult cliWithStdout(const Stdout& out, const std::vector<std::string>& args)
{
    std::vector<std::string> words = { "-c", out.shell, TINTWRIGHT_CLI };
    words.insert(words.end(), args.begin(), args.end());
    return fixtures::runCommand("/bin/sh", words);
}

// What the folder holds before the command: the CG15 file, a SpColour file
// and an output folder; with Patched, the CG15 file patched already (and
// its .Bak and style backup beside it); with ReadOnly, the CG15 file
// write-protected, so that a patch cannot replace it; with Scripted, the
// FPA script of slot 1 beside it.
enum class Before { Fresh, Patched, ReadOnly, Scripted };

// The files in the folder, those in out/ as "out/NAME".
std::vector<std::string> filesHere()
{
    std::vector<std::string> names;
    for (const std::string& n : fixtures::listFolder("."))
        names.push_back(n);
    for (const std::string& n : fixtures::listFolder("out"))
        names.push_back("out/" + n);
    return names;
}

std::string replaced(std::string text, const std::string& what, const std::string& by)
{
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + by.size()))
        text.replace(at, what.size(), by);
    return text;
}

struct Case {
    std::vector<std::string> args;
    Before before;
    int status;
    // The line on standard error after "tintwright-cli: ": DIR/ stands for
    // the test's folder, CAUSE for the system's reason.
    std::string line;
    std::vector<std::string> files; // the folder afterwards
    bool patchedAfter; // the CG15 file holds the new style of slot 1 afterwards
};

const std::string cannotWrite = "standard output: cannot write: CAUSE";
const std::string lost = "; the report could not be written: CAUSE";
const std::vector<std::string> fresh { "a.sch", "fw.smg", "out" };
const std::vector<std::string> patched { "Moto.sch", "a.sch", "fw.Bak", "fw.smg", "out" };
const std::vector<std::string> scripted { "ColourStyle.fpa", "a.sch", "fw.smg", "out" };

const Case cases[] = {
    // Commands that write no file fail when their report cannot be written.
    { { "info", "fw.smg" }, Before::Fresh, 1, cannotWrite, fresh, false },
    { { "plan", "fw.smg", "--slot", "1=a.sch", "--json" }, Before::Fresh, 1, cannotWrite, fresh, false },
    { { "plan", "--restore", "fw.smg" }, Before::Patched, 1, cannotWrite, patched, true },
    { { "verify", "fw.smg" }, Before::Patched, 1, cannotWrite, patched, true },
    { { "--help" }, Before::Fresh, 1, cannotWrite, fresh, false },
    // Commands that wrote their files are done: status 3, the files named.
    { { "patch", "fw.smg", "--slot", "1=a.sch" }, Before::Fresh, 3,
        "fw.smg was patched (Moto.sch, DIR/fw.Bak written)" + lost, patched, true },
    { { "patch", "fw.smg", "--slot", "1=a.sch", "--no-backup", "--no-style-backup", "1" }, Before::Fresh, 3,
        "fw.smg was patched" + lost, fresh, true },
    { { "patch", "fw.smg", "--slot", "1=a.sch", "--json" }, Before::Fresh, 3,
        "fw.smg was patched (Moto.sch, DIR/fw.Bak written)" + lost, patched, true },
    { { "fpa", "fw.smg", "--slot", "1=a.sch", "-o", "out" }, Before::Fresh, 3, "out/ColourStyle.fpa was written" + lost,
        { "a.sch", "fw.smg", "out", "out/ColourStyle.fpa" }, false },
    { { "fpa", "fw.smg", "--slot", "1=a.sch", "-o", "out", "--undo" }, Before::Fresh, 3,
        "out/ColourStyle.fpa, out/ColourStyle-Undo.fpa were written" + lost,
        { "a.sch", "fw.smg", "out", "out/ColourStyle-Undo.fpa", "out/ColourStyle.fpa" }, false },
    { { "check-fpa", "ColourStyle.fpa", "fw.smg" }, Before::Scripted, 1, cannotWrite, scripted, false },
    { { "apply-fpa", "ColourStyle.fpa", "fw.smg" }, Before::Scripted, 3,
        "fw.smg was patched (DIR/fw.Bak written)" + lost, { "ColourStyle.fpa", "a.sch", "fw.Bak", "fw.smg", "out" },
        true },
    { { "apply-fpa", "ColourStyle.fpa", "fw.smg", "--no-backup", "--json" }, Before::Scripted, 3,
        "fw.smg was patched" + lost, scripted, true },
    { { "undo-fpa", "ColourStyle.fpa", "fw.smg", "-o", "out" }, Before::Scripted, 3,
        "out/ColourStyle-Undo.fpa was written" + lost,
        { "ColourStyle.fpa", "a.sch", "fw.smg", "out", "out/ColourStyle-Undo.fpa" }, false },
    { { "undo-fpa", "ColourStyle.fpa", "fw.smg", "--json" }, Before::Scripted, 3,
        "ColourStyle-Undo.fpa was written" + lost,
        { "ColourStyle-Undo.fpa", "ColourStyle.fpa", "a.sch", "fw.smg", "out" }, false },
    { { "restore", "fw.smg" }, Before::Patched, 3, "fw.smg was restored from DIR/fw.Bak" + lost, patched, false },
    { { "restore", "fw.smg", "--json" }, Before::Patched, 3, "fw.smg was restored from DIR/fw.Bak" + lost, patched,
        false },
    { { "extract", "fw.smg", "--slot", "1", "--slot", "2", "-o", "out" }, Before::Fresh, 3,
        "out/Moto.sch, out/Silver.sch were written" + lost,
        { "a.sch", "fw.smg", "out", "out/Moto.sch", "out/Silver.sch" }, false },
    { { "extract", "fw.smg", "--slot", "2", "-o", "out", "--json" }, Before::Fresh, 3,
        "out/Silver.sch was written" + lost, { "a.sch", "fw.smg", "out", "out/Silver.sch" }, false },
    // A patch that could not replace the CG15 file failed, whatever became
    // of its report: it says where the patch is kept.
    { { "patch", "fw.smg", "--slot", "1=a.sch", "--no-backup" }, Before::ReadOnly, 1,
        "fw.smg: could not be replaced; the patched file is kept as DIR/fw.tmp",
        { "Moto.sch", "a.sch", "fw.smg", "fw.tmp", "out" }, false },
};

bool asksForJson(const Case& c)
{
    return std::find(c.args.begin(), c.args.end(), "--json") != c.args.end();
}

const Bytes original = fixtures::cg15();

// Runs `c` in a folder of its own with its report sent to `out` and checks
// the status, the line on standard error and the files; keeps the JSON
// printed on standard error in `documents`.
void check(const Stdout& out, const Case& c, std::vector<std::string>& documents)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", original);
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ::mkdir("out", 0755);
    if (c.before == Before::Patched) {
        ASSERT_EQ(cli({ "patch", "fw.smg", "--slot", "1=a.sch" }).status, 0);
    }
    if (c.before == Before::ReadOnly)
        ::chmod("fw.smg", 0444);
    if (c.before == Before::Scripted) {
        ASSERT_EQ(cli({ "fpa", "fw.smg", "--slot", "1=a.sch" }).status, 0);
    }

    const auto r = cliWithStdout(out, c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::string line
        = "tintwright-cli: " + replaced(replaced(c.line, "DIR/", dir.path() + "/"), "CAUSE", out.cause);
    if (asksForJson(c)) {
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
        const json j = json::parse(r.err, nullptr, false);
        ASSERT_TRUE(j.is_object()) << r.err;
        EXPECT_EQ(j.value("status", 0), c.status);
        EXPECT_EQ(j.value(c.status == 3 ? "reportLost" : "error", json::object()).value("line", ""), line);
        // The files listed are the files the line names.
        for (const json& f : j.value("written", json::array()))
            EXPECT_NE(line.find(f["name"]["text"].get<std::string>()), std::string::npos) << f;
        documents.push_back(r.err);
    } else {
        EXPECT_EQ(r.err, line + "\n");
    }

    EXPECT_EQ(filesHere(), c.files);
    if (fixtures::exists("fw.Bak")) {
        EXPECT_EQ(fixtures::readFile("fw.Bak"), original);
    }
    const Bytes now = fixtures::readFile("fw.smg");
    ASSERT_EQ(now.size(), original.size());
    EXPECT_EQ(now[1024 + 8] == 0x11, c.patchedAfter);
    if (!c.patchedAfter) {
        EXPECT_EQ(now, original);
    }
}

// Every command, its report sent to a full disk or a closed pipe: the
// status, the one line on standard error (one JSON object with --json, of
// the schema's shapes) and the files in place, the .Bak still holding the
// original bytes.
TEST(CliReportLost, WrittenFilesAreNamedAndNoFailure)
{
    std::vector<std::string> documents;
    for (const Stdout& out : outputs) {
        for (const Case& c : cases) {
            std::string args;
            for (const std::string& a : c.args)
                args += " " + a;
            SCOPED_TRACE(std::string("to ") + out.what + ":" + args);
            check(out, c, documents);
        }
    }

    fixtures::TempDir dir;
    std::vector<std::string> validate { TINTWRIGHT_SOURCE_DIR "/tests/cli/validate_json.py",
        TINTWRIGHT_SOURCE_DIR "/docs/cli-json.schema.json" };
    for (size_t i = 0; i < documents.size(); ++i) {
        validate.push_back(std::to_string(i) + ".json");
        std::ofstream(validate.back()) << documents[i];
    }
    const auto valid = fixtures::runCommand("/usr/bin/python3", validate);
    EXPECT_EQ(valid.status, 0) << valid.out << valid.err;
    const std::string all = std::to_string(documents.size());
    EXPECT_NE(valid.out.find(all + " of " + all + " documents match"), std::string::npos) << valid.out;
}

} // namespace
