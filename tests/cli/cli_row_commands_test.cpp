// The commands the command line makes from their rows alone (info, verify,
// check-fpa, apply-fpa, undo-fpa): their help as written for each kind of
// argument and option, what each option gives the command, and the words
// for two options given together that exclude each other.
#include "cli/cli.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using fixtures::Bytes;

// Copies the text byte for byte, so the "\r\n" line ends written in a script literal reach the
// file unchanged.
Bytes bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

// The help up to its notes: the summary, the usage, the arguments and the
// options.
std::string helpHead(const std::string& help)
{
    // The search for the blank line starts at "Options:", which skips the blank lines around the
    // arguments. The + 1 keeps the newline of the last option. If either search finds nothing,
    // npos + 1 wraps to 0 and the result is empty, so the comparison fails instead of passing on a
    // help without notes.
    return help.substr(0, help.find("\n\n", help.find("Options:")) + 1);
}

// The padding counts: heads are compared exactly, so a change of column width breaks each expected
// text here.
const std::string commonOptions = "  -h,--help                   Print this help and exit\n"
                                  "  --help-all                  Print the help of every command and exit\n";
// A plain string in this file, and the last option of the four helps below. The path in it is
// compared literally.
const std::string json
    = "  --json                      Print JSON for scripts (fields: /usr/share/doc/tintwright-cli/cli-json.md)\n";

// One command and the exact text its help must begin with, down to the newline of its last option.
struct Help {
    std::string command;
    std::string head;
};

TEST(CliRowCommands, HelpShowsEachKindOfArgumentAndOption)
{
    // Each command stands for other shapes of row: info for an argument that repeats, verify for
    // options that take one value or several, apply-fpa for two arguments and plain flags,
    // undo-fpa for an option with a short and a long name.
    const Help helps[] = {
        { "info",
            "Describe CG15 (*.smg) and SpColour (*.sch) files\nUsage: tintwright-cli info [OPTIONS] FILE...\n\n"
            "Positionals:\n"
            "  FILE ... REQUIRED           A CG15 or SpColour file; a SpColour file is told by its \"SCH\" signature "
            "or its .sch name\n\nOptions:\n"
                + commonOptions + json },
        { "verify",
            "Compare a patched CG15 file with its original: what changed, and nothing else?\n"
            "Usage: tintwright-cli verify [OPTIONS] PATCHED.smg\n\nPositionals:\n"
            "  PATCHED.smg REQUIRED        The patched CG15 file (*.smg)\n\nOptions:\n"
                + commonOptions
                + "  --against FILE              The original CG15 file (default: the .Bak, as restore finds it)\n"
                  "  --backup-dir DIR            The folder holding the .Bak (as given to patch --backup-dir)\n"
                  "  --styles PATH ...           A SpColour file, or a folder of them, to name the new styles by; "
                  "repeat for more\n"
                + json },
        { "apply-fpa",
            "Apply an FPA script to a CG15 file in place, with its .Bak\n"
            "Usage: tintwright-cli apply-fpa [OPTIONS] SCRIPT.fpa FIRMWARE.smg\n\nPositionals:\n"
            "  SCRIPT.fpa REQUIRED         The FPA script\n"
            "  FIRMWARE.smg REQUIRED       The CG15 file to patch (*.smg)\n\nOptions:\n"
                + commonOptions
                + "  --no-backup                 Do not keep the .Bak copy of the CG15 file\n"
                  "  --backup-dir DIR            Put the .Bak in DIR\n"
                  "  --force                     Apply a script that check-fpa does not pass (never one that writes "
                  "past the end of the file)\n"
                + json },
        { "undo-fpa",
            "Write the FPA script that undoes a script on this CG15 file\n"
            "Usage: tintwright-cli undo-fpa [OPTIONS] SCRIPT.fpa FIRMWARE.smg\n\nPositionals:\n"
            "  SCRIPT.fpa REQUIRED         The FPA script\n"
            "  FIRMWARE.smg REQUIRED       The CG15 file as the phone holds it now (*.smg)\n\nOptions:\n"
                + commonOptions + "  -o,--output DIR             Folder to write the undo script in (default: here)\n"
                + json },
    };
    for (const Help& h : helps) {
        const auto r = cli({ h.command, "--help" });
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(helpHead(r.out), h.head) << h.command;
    }
    // A command's own exit statuses take the place of the program's.
    const std::string check = cli({ "check-fpa", "--help" }).out;
    // The status list has to follow the last note directly, after one blank line.
    EXPECT_NE(check.find("Writes nothing.\n\nExit status:\n  0  every line lands"), std::string::npos) << check;
    EXPECT_EQ(check.find("  3  the files were written"), std::string::npos) << check;
    // undo-fpa shows the other side: its list begins with the plain "0  done".
    EXPECT_NE(cli({ "undo-fpa", "--help" }).out.find("\n\nExit status:\n  0  done\n"), std::string::npos);
}

// Ends with the line break after [Patch_Code], so a test appends its code lines directly. The
// status 0 of ApplyKeepsTheBakBeside shows that this firmware name passes for the default CG15
// file, without --force.
const std::string header = "[Patch_Info]\r\nFirmware=TW_TEST_01\r\nApplyTo=CG15\r\n[Patch_Code]\r\n";

// One run and what it must leave behind. GoogleTest builds the test's name from `name`, so it must
// be unique and hold only letters, digits and underscores.
struct Given {
    const char* name;
    std::vector<std::string> args;
    int status;
    // Paths relative to the temporary folder, in both lists.
    std::vector<std::string> present; // files there afterwards
    std::vector<std::string> absent;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Given.
// Without it a failure would print the raw bytes of the struct.
void PrintTo(const Given& g, std::ostream* os)
{
    *os << g.name;
}

// Holds no state: the test body builds its files anew for each case, so no case sees what another
// wrote.
class CliRowOptions : public testing::TestWithParam<Given>
{
};

// Each option reaches the command as its row reads it: a flag given or
// not, a folder given or not.
TEST_P(CliRowOptions, GiveTheCommandWhatTheySay)
{
    const Given& g = GetParam();
    // The arguments give bare file names, so the runs depend on this folder being the current one
    // while `dir` lives.
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("orig.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x41));
    // The code line writes one byte, 00, at hexadecimal offset C86, which is 3206.
    dir.write("good.fpa", bytes(header + "C86:00"));
    // The same code line under another firmware name, so the header alone makes the difference
    // between ApplyUnforced (status 1) and ApplyForced (status 0).
    dir.write("other.fpa", bytes("[Patch_Info]\r\nFirmware=V3XX\r\nApplyTo=CG15\r\n[Patch_Code]\r\nC86:00"));
    std::filesystem::create_directory(dir.file("kept"));
    const auto r = cli(g.args);
    EXPECT_EQ(r.status, g.status) << r.err;
    for (const std::string& file : g.present)
        EXPECT_TRUE(fixtures::exists(dir.file(file))) << file;
    // A folder can be listed too: UndoIntoNoFolder checks that "none" was not created.
    for (const std::string& file : g.absent)
        EXPECT_FALSE(fixtures::exists(dir.file(file))) << file;
}

// Most options are checked in pairs, with and without, so that an ignored option fails one of the
// two. Status 2 is wrong usage, found while the arguments are read (a missing name, an --output
// folder that does not exist); status 1 is a failure of the command itself, such as an --against
// file that is not there. No fw.Bak exists at the start, so VerifyAgainst can succeed only through
// the file it names.
INSTANTIATE_TEST_SUITE_P(Options, CliRowOptions,
    testing::Values(Given { "ApplyKeepsTheBakBeside", { "apply-fpa", "good.fpa", "fw.smg" }, 0, { "fw.Bak" }, {} },
        Given { "ApplyNoBackup", { "apply-fpa", "good.fpa", "fw.smg", "--no-backup" }, 0, {}, { "fw.Bak" } },
        Given { "ApplyBackupDir", { "apply-fpa", "good.fpa", "fw.smg", "--backup-dir", "kept" }, 0, { "kept/fw.Bak" },
            { "fw.Bak" } },
        Given { "ApplyUnforced", { "apply-fpa", "other.fpa", "fw.smg" }, 1, {}, { "fw.Bak" } },
        Given { "ApplyForced", { "apply-fpa", "other.fpa", "fw.smg", "--force" }, 0, { "fw.Bak" }, {} },
        Given { "UndoHere", { "undo-fpa", "good.fpa", "fw.smg" }, 0, { "good-Undo.fpa" }, {} },
        Given { "UndoInto", { "undo-fpa", "good.fpa", "fw.smg", "-o", "kept" }, 0, { "kept/good-Undo.fpa" },
            { "good-Undo.fpa" } },
        Given { "UndoIntoNoFolder", { "undo-fpa", "good.fpa", "fw.smg", "--output", "none" }, 2, {},
            { "good-Undo.fpa", "none" } },
        Given { "VerifyAgainst", { "verify", "fw.smg", "--against", "orig.smg" }, 0, {}, {} },
        // A repeated option takes one name each time: the file after it is
        // the command's argument.
        Given { "VerifyStylesBeforeTheFile", { "verify", "--styles", "a.sch", "fw.smg", "--against", "orig.smg" }, 0,
            {}, {} },
        Given { "VerifyAgainstMissing", { "verify", "fw.smg", "--against", "none.smg" }, 1, {}, {} },
        Given { "InfoOfTwo", { "info", "fw.smg", "good.fpa" }, 1, {}, {} },
        Given { "ANameMissing", { "apply-fpa", "good.fpa" }, 2, {}, { "fw.Bak" } }),
    [](const testing::TestParamInfo<Given>& c) { return std::string(c.param.name); });

// Two options that exclude each other are refused in either order, in the
// command's words, before anything is read.
TEST(CliRowCommands, OptionsThatExcludeEachOtherAreNamed)
{
    // Only "kept" is made, because a --backup-dir that does not exist is a usage error of its own.
    // The other names stay missing on purpose: opening one of them would end in status 1 and other
    // words.
    fixtures::TempDir dir;
    std::filesystem::create_directory(dir.file("kept"));
    // The words keep their own order whatever the order given: the verify run puts --backup-dir
    // first and is still told "--against or --backup-dir".
    const std::pair<std::vector<std::string>, std::string> runs[] = {
        { { "apply-fpa", "a.fpa", "fw.smg", "--no-backup", "--backup-dir", "kept" },
            "apply-fpa takes --no-backup or --backup-dir, not both" },
        { { "apply-fpa", "--backup-dir", "kept", "a.fpa", "fw.smg", "--no-backup" },
            "apply-fpa takes --no-backup or --backup-dir, not both" },
        { { "verify", "fw.smg", "--backup-dir", "kept", "--against", "x.smg" },
            "verify takes --against or --backup-dir, not both" },
    };
    for (const auto& [args, words] : runs) {
        const auto r = cli(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, "tintwright-cli: " + words + "\n");
    }
    // Each alone is no refusal of that kind.
    EXPECT_EQ(cli({ "verify", "fw.smg", "--backup-dir", "kept" }).err.find("not both"), std::string::npos);
}

} // namespace
