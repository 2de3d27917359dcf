// An output is never an input: every command, with every name it writes
// standing for one of its inputs, is refused before it writes anything.
#include "commands/commands.h"
#include "commands/restore.h"
#include "fileio/faults.h"
#include "fileio/staging_names.h"
#include "support/builders.h"
#include "support/commands_on_files.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

using namespace tw;
using namespace tw::commands;
using fixtures::createFpa;
using fixtures::patchCg15;
namespace fs = std::filesystem;

namespace
{

std::map<std::string, fixtures::Bytes> snapshot(const std::string& folder)
{
    std::map<std::string, fixtures::Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_symlink())
            files[entry.path().string()] = { 'L' };
        else if (entry.is_regular_file())
            files[entry.path().string()] = fixtures::readFile(entry.path().string());
    }
    return files;
}

struct Case {
    const char* what;
    // Lays out the folder (the firmware is "fw.smg" unless the case names it
    // otherwise) and returns the command to run.
    std::function<std::function<void()>(fixtures::TempDir&)> arrange;
    const char* refusedName;
};

PatchRequest patchOf(const std::string& cg15, const std::string& style)
{
    PatchRequest r;
    r.cg15 = cg15;
    r.slots[0] = style;
    return r;
}

void link(const std::string& from, const std::string& to)
{
    ASSERT_EQ(::link(from.c_str(), to.c_str()), 0);
}
void symlink(const std::string& from, const std::string& to)
{
    ASSERT_EQ(::symlink(from.c_str(), to.c_str()), 0);
}

TEST(Outputs, NoCommandWritesOverItsInputs)
{
    const fixtures::Bytes firmware = fixtures::cg15(); // styles named Moto, Silver, ... by default
    const fixtures::Bytes style = fixtures::spColour("Sunset", 0x42);
    const std::vector<Case> cases {
        // patch: a style backup, the ".Bak", with and without a backup folder
        { "patch: style backup is the loaded style file",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("Moto.sch", style);
                return [] { patchCg15(patchOf("fw.smg", "Moto.sch")); };
            },
            "Moto.sch" },
        { "patch: .Bak is the loaded style file",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("fw.Bak", style);
                return [] { patchCg15(patchOf("fw.smg", "fw.Bak")); };
            },
            "fw.Bak" },
        { "patch: style backup links to the MultiFont file",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("a.sch", style);
                d.write("MultiFontInfo.Data", fixtures::multiFont());
                symlink("MultiFontInfo.Data", "Moto.sch");
                return [] {
                    PatchRequest r = patchOf("fw.smg", "a.sch");
                    r.multiFont = true;
                    r.multiFontFile = "MultiFontInfo.Data";
                    patchCg15(r);
                };
            },
            "Moto.sch" },
        { "patch: .Bak is a hard link to the firmware",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("a.sch", style);
                link("fw.smg", "fw.Bak");
                return [] { patchCg15(patchOf("fw.smg", "a.sch")); };
            },
            "fw.Bak" },
        { "patch: style backup in the backup folder is the style file",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                fs::create_directory("keep");
                d.write("keep/Moto.sch", style);
                return [] {
                    PatchRequest r = patchOf("fw.smg", "keep/Moto.sch");
                    r.backupFolder = "keep";
                    patchCg15(r);
                };
            },
            "keep/Moto.sch" },
        { "patch: .tmp is the loaded style file",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("fw.tmp", style);
                return [] { patchCg15(patchOf("fw.smg", "fw.tmp")); };
            },
            "fw.tmp" },
        // fpa: the script over the firmware, a style, the MultiFont file
        { "fpa: script is the firmware",
            [&](fixtures::TempDir& d) {
                d.write("ColourStyle.fpa", firmware);
                d.write("a.sch", style);
                return [] { createFpa(patchOf("ColourStyle.fpa", "a.sch")); };
            },
            "ColourStyle.fpa" },
        { "fpa: script in -o DIR is a hard link to the firmware",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("a.sch", style);
                fs::create_directory("out");
                link("fw.smg", "out/ColourStyle+BlankScreen.fpa");
                return [] {
                    PatchRequest r = patchOf("fw.smg", "a.sch");
                    r.blankScreen = true;
                    r.folder = "out";
                    createFpa(r);
                };
            },
            "out/ColourStyle+BlankScreen.fpa" },
        { "fpa: script is the loaded style file",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("ColourStyle.fpa", style);
                return [] { createFpa(patchOf("fw.smg", "ColourStyle.fpa")); };
            },
            "ColourStyle.fpa" },
        { "fpa: script links to the MultiFont file",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                d.write("a.sch", style);
                d.write("MultiFontInfo.Data", fixtures::multiFont());
                symlink("MultiFontInfo.Data", "ColourStyle+Multifont.fpa");
                return [] {
                    PatchRequest r = patchOf("fw.smg", "a.sch");
                    r.multiFont = true;
                    r.multiFontFile = "MultiFontInfo.Data";
                    createFpa(r);
                };
            },
            "ColourStyle+Multifont.fpa" },
        // restore: the firmware it replaces is its own ".Bak"
        { "restore: .Bak is a symbolic link to the firmware",
            [&](fixtures::TempDir& d) {
                d.write("fw.smg", firmware);
                symlink("fw.smg", "fw.Bak");
                return [] { restoreCg15({ "fw.smg", {} }); };
            },
            "fw.smg" },
    };
    for (const Case& c : cases) {
        fixtures::TempDir dir;
        const auto command = c.arrange(dir);
        const auto before = snapshot(dir.path());
        std::string refusal;
        try {
            command();
        } catch (const Failure& f) {
            refusal = fixtures::windowText(f);
        }
        // Side files of the firmware are named where it really lies.
        const std::string named = std::string("Unable to create file \"") + c.refusedName + "\"";
        const std::string namedInFolder = "Unable to create file \"" + dir.file(c.refusedName) + "\"";
        EXPECT_TRUE(refusal == named || refusal == namedInFolder) << c.what << ": " << refusal;
        EXPECT_EQ(snapshot(dir.path()), before) << c.what;
    }
}

} // namespace

namespace
{

enum class Command { Patch, Restore, Fpa };

// A folder as each command starts from it: a patched firmware and its
// ".Bak" for restore; the firmware, a style and earlier outputs otherwise.
void lay(fixtures::TempDir& d, Command command, const fixtures::Bytes& firmware, const fixtures::Bytes& patched)
{
    d.write("fw.smg", command == Command::Restore ? patched : firmware);
    d.write("a.sch", fixtures::spColour("Sunset", 0x42));
    d.write("MultiFontInfo.Data", fixtures::multiFont());
    d.write("fw.Bak", command == Command::Restore ? firmware : fixtures::Bytes(9, 9));
    d.write("Moto.sch", fixtures::Bytes(304, 0x5E));
    d.write("ColourStyle+Multifont.fpa", fixtures::Bytes(5, 'x'));
}

void run(Command command)
{
    switch (command) {
    case Command::Patch: {
        PatchRequest r = patchOf("fw.smg", "a.sch");
        r.multiFont = true;
        r.multiFontFile = "MultiFontInfo.Data";
        patchCg15(r);
        break;
    }
    case Command::Restore:
        restoreCg15({ "fw.smg", {} });
        break;
    case Command::Fpa: {
        PatchRequest r = patchOf("fw.smg", "a.sch");
        r.multiFont = true;
        r.multiFontFile = "MultiFontInfo.Data";
        createFpa(r);
        break;
    }
    }
}

// Every create, write, sync and rename of patch, restore and the FPA
// script, failed in turn: a command that fails leaves every file as it was
// and no staging file; one that goes on (a refused replacement keeps the
// ".tmp") leaves its whole outputs. Run where the temporary folder is (set
// TMPDIR to try another file system).
TEST(Outputs, EveryFaultOfEveryCommandLeavesEveryFileAsItWas)
{
    using faults::Op;
    const fixtures::Bytes firmware = fixtures::cg15();
    fixtures::Bytes patched = firmware;
    patched[1100] ^= 0xFF;
    for (Command command : { Command::Patch, Command::Restore, Command::Fpa }) {
        for (Op op : { Op::Create, Op::Write, Op::Flush, Op::Rename }) {
            int steps = 0;
            {
                fixtures::TempDir probe;
                lay(probe, command, firmware, patched);
                faults::disarm();
                run(command);
                steps = faults::count(op);
            }
            for (int n = 1; n <= steps; ++n) {
                SCOPED_TRACE(testing::Message() << "command " << int(command) << ", op " << int(op) << " #" << n);
                fixtures::TempDir dir;
                lay(dir, command, firmware, patched);
                const auto before = snapshot(dir.path());
                faults::failNth(op, n);
                bool failed = false;
                try {
                    run(command);
                } catch (const Failure&) {
                    failed = true;
                }
                faults::disarm();
                const auto after = snapshot(dir.path());
                if (failed) {
                    EXPECT_EQ(after, before);
                } else {
                    // Only the patch goes on past a fault: its replacement
                    // refused, the patched bytes wait in the ".tmp".
                    EXPECT_EQ(command, Command::Patch);
                    EXPECT_EQ(fixtures::readFile("fw.smg"), firmware);
                    EXPECT_EQ(fixtures::readFile("fw.Bak"), firmware);
                    EXPECT_EQ(fixtures::readFile("fw.tmp").size(), firmware.size());
                    EXPECT_EQ(fixtures::readFile("Moto.sch").size(), 304u);
                }
                for (const std::string& name : fixtures::listFolder(dir.path()))
                    EXPECT_FALSE(staging::isStagingName(name)) << name;
            }
        }
    }
}

} // namespace

// An output that may not replace a file (extract without --force) is
// refused when one appears under its name after the check, and the outputs
// placed before it give their names back.
TEST(Outputs, ANameTakenAfterItsCheckIsNotReplacedUnlessAllowed)
{
    fixtures::TempDir dir;
    const fixtures::Bytes mine { 'm', 'i', 'n', 'e' };
    {
        Outputs outputs;
        outputs.stage("first.sch", 0600, false).write(fixtures::Bytes(304, 0x11));
        outputs.stage("late.sch", 0600, false).write(fixtures::Bytes(304, 0x22));
        dir.write("late.sch", mine); // appears once both were checked
        try {
            outputs.commit();
            FAIL() << "replaced a file that appeared under the name";
        } catch (const Error& e) {
            EXPECT_EQ(e.kind(), Error::Kind::CannotCreate);
            EXPECT_EQ(e.errorNumber(), EEXIST);
        }
    } // the staged files go with the outputs
    EXPECT_EQ(fixtures::readFile("late.sch"), mine);
    EXPECT_FALSE(fixtures::exists("first.sch"));
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "late.sch" });
}
