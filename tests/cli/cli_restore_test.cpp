#include "cli/cli.h"
#include "support/other_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using fixtures::Bytes;
using nlohmann::json;

mode_t modeOf(const std::string& path)
{
    struct stat st {
    };
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// Patch, see what a restore would change, restore: the file is the old one
// again, with its mode; the ".Bak" stays; a second restore changes nothing.
TEST(CliRestore, UndoesAPatch)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    ::chmod("fw.smg", 0640);
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ASSERT_EQ(cli({ "patch", "fw.smg", "--slot", "2=a.sch", "--blank-screen" }).status, 0);
    const Bytes patched = fixtures::readFile("fw.smg");

    const auto plan = cli({ "plan", "--restore", "fw.smg" });
    ASSERT_EQ(plan.status, 0) << plan.err;
    EXPECT_NE(plan.out.find("restore from   " + dir.file("fw.Bak") + "\n"), std::string::npos) << plan.out;
    // The body and tail of slot 2 (its first byte happened to be 11 already).
    EXPECT_NE(plan.out.find("\n0x511       255     1111"), std::string::npos) << plan.out;
    EXPECT_NE(plan.out.find("\n0xC86       1       00 -> "), std::string::npos) << plan.out;
    const json j = json::parse(cliJson({ "plan", "--restore", "fw.smg" }).out);
    EXPECT_EQ(j["action"], "restore");
    EXPECT_EQ(j["sizeNow"], j["sizeRestored"]);
    ASSERT_EQ(j["changes"].size(), 3u); // style record, name entry, Blank Screen byte
    EXPECT_EQ(fixtures::readFile("fw.smg"), patched); // a plan writes nothing

    const auto r = cli({ "restore", "fw.smg" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "restored       fw.smg\n");
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());
    EXPECT_EQ(modeOf("fw.smg"), 0640u);
    EXPECT_TRUE(fixtures::exists("fw.Bak"));
    EXPECT_NE(cli({ "plan", "--restore", "fw.smg" }).out.find("a restore changes nothing"), std::string::npos);
    EXPECT_EQ(
        fixtures::listFolder(dir.path()), (std::vector<std::string> { "Silver.sch", "a.sch", "fw.Bak", "fw.smg" }));
}

// A ".Bak" that another program cut short: the plan says restore refuses
// it, and restore does, leaving the patched file whole.
TEST(CliRestore, RefusesABackupCutShort)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ASSERT_EQ(cli({ "patch", "fw.smg", "--slot", "2=a.sch" }).status, 0);
    const Bytes patched = fixtures::readFile("fw.smg");
    ASSERT_EQ(::truncate("fw.Bak", 3000), 0);

    // The plan is printed all the same, as verify's comparison is, and the
    // refusal is a failure besides, told as restore tells it.
    const std::string refused = "tintwright-cli: " + dir.file("fw.Bak")
        + ": not as long as fw.smg: cut short or another file's backup; nothing was restored\n";
    const auto plan = cli({ "plan", "--restore", "fw.smg" });
    EXPECT_EQ(plan.status, 1);
    EXPECT_NE(
        plan.out.find("restore refuses this backup: CG15 Backup Is Not As Long As The CG15 File"), std::string::npos)
        << plan.out;
    EXPECT_EQ(plan.err, refused);
    const auto planJson = cliJson({ "plan", "--restore", "fw.smg" });
    EXPECT_EQ(planJson.status, 1);
    const json j = json::parse(planJson.out);
    EXPECT_EQ(j["refusal"].get<std::string>().rfind("CG15 Backup Is Not As Long", 0), 0u);
    const json error = json::parse(planJson.err);
    EXPECT_EQ(error["status"], 1);
    EXPECT_EQ(error["error"]["line"], refused.substr(0, refused.size() - 1));
    const auto r = cli({ "restore", "fw.smg" });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, refused);
    EXPECT_EQ(fixtures::readFile("fw.smg"), patched);
}

TEST(CliRestore, FromTheBackupFolderOfAPatch)
{
    fixtures::TempDir dir;
    ::mkdir("kept", 0755);
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    ASSERT_EQ(cli({ "patch", "fw.smg", "--slot", "1=a.sch", "--backup-dir", "kept" }).status, 0);
    EXPECT_EQ(cli({ "restore", "fw.smg" }).err,
        "tintwright-cli: " + dir.file("fw.Bak") + ": cannot open: No such file or directory\n");
    const auto r = cliJson({ "restore", "fw.smg", "--backup-dir", "kept" });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(json::parse(r.out)["outcome"], "restored");
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());
}

// Refused restores leave the CG15 file exactly as it was.
TEST(CliRestore, RefusalsLeaveTheFileAlone)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape upper;
    upper.marker = "DRM";
    fixtures::Cg15Shape patched;
    patched.firmwareName = "patched";
    const Bytes current = fixtures::cg15(patched);
    const std::string bak = dir.file("fw.Bak");
    struct Case {
        const char* name;
        std::function<void()> setUp;
        std::string err;
    } cases[] = {
        { "the .Bak holds no CG15 file", [&] { dir.write("fw.Bak", fixtures::cg15(upper)); },
            bak + ": not a CG15 file: expected \"drm\" (64 72 6D) at offset 201, found 44 52 4D" },
        { "a short .Bak", [&] { dir.write("fw.Bak", Bytes(40, 1)); },
            bak + ": not a CG15 file: no DRM marker: 40 bytes, 44 needed to hold one" },
        { "the .Bak is the file itself", [&] { ::link("fw.smg", "fw.Bak"); },
            "fw.smg: cannot restore: its backup " + bak + " is the file itself" },
        { "a read-only CG15 file",
            [&] {
                dir.write("fw.Bak", fixtures::cg15({}));
                ::chmod("fw.smg", 0444);
            },
            "fw.smg: cannot restore: Permission denied" },
    };
    for (const Case& c : cases) {
        ::unlink("fw.Bak");
        ::unlink("fw.smg");
        dir.write("fw.smg", current);
        c.setUp();
        const auto r = cli({ "restore", "fw.smg" });
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, "tintwright-cli: " + c.err + "\n") << c.name;
        EXPECT_EQ(fixtures::readFile("fw.smg"), current) << c.name;
    }
}

// Only the ".Bak" is left: the missing file is named with the system's
// reason, as every other command names it, and nothing is created.
TEST(CliRestore, AMissingFileIsNamedWithItsReason)
{
    fixtures::TempDir dir;
    dir.write("fw.Bak", fixtures::cg15());
    for (const std::vector<std::string>& args :
        { std::vector<std::string> { "restore", "fw.smg" }, { "plan", "--restore", "fw.smg" } }) {
        const auto r = cli(args);
        EXPECT_EQ(r.status, 1) << args[0];
        EXPECT_EQ(r.out, "") << args[0];
        EXPECT_EQ(r.err, "tintwright-cli: fw.smg: cannot open: No such file or directory\n") << args[0];
        const json e = json::parse(cliJson(args).err);
        EXPECT_EQ(e["error"]["file"]["text"], "fw.smg") << args[0];
    }
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "fw.Bak" }));
}

// Another window or command holding the CG15 file: the restore waits for
// nobody, says who holds it and changes nothing. A lock on the file itself,
// which anyone who may read it can take, stops nothing.
TEST(CliRestore, RefusedWhileAnotherCommandHoldsTheFile)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    fixtures::Cg15Shape old;
    old.firmwareName = "old";
    dir.write("fw.Bak", fixtures::cg15(old));
    {
        const auto window = fixtures::OtherCommand::loading("fw.smg");
        const auto r = cli({ "restore", "fw.smg" });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
            "tintwright-cli: fw.smg: another Tintwright window or command has it loaded; nothing was restored\n");
    }
    {
        const auto patch = fixtures::OtherCommand::replacing("fw.smg");
        const auto r = cli({ "restore", "fw.smg" });
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err,
            "tintwright-cli: fw.smg: cannot open: another Tintwright command is replacing it (tintwright-cli patch, "
            "process "
                + std::to_string(patch.pid()) + "); nothing was restored\n");
    }
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());

    const int stranger = ::open("fw.smg", O_RDONLY);
    ASSERT_EQ(::flock(stranger, LOCK_EX), 0);
    EXPECT_EQ(cli({ "restore", "fw.smg" }).status, 0);
    ::close(stranger);
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15(old));
}

} // namespace
