// A copy of the firmware's bytes (the ".Bak", a style backup, an extracted
// style) is no more readable by others than the firmware is, through its
// folders too: a class of users that a folder on the firmware's way keeps
// out gets nothing of a copy written into another folder. Checked by what
// other users can really read: the command runs as an unprivileged test
// user, and a member of its group and "nobody" then try to read each copy.
#include "cli/cli.h"

#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// The user who runs the command, the owner of every folder of the test; a
// member of its group (another user); and the other class. Numeric ids need
// no entry in the password file.
constexpr uid_t owner = 61501;
constexpr gid_t ownersGroup = 61501;
constexpr uid_t groupMember = 61502;
constexpr uid_t nobody = 65534;
constexpr gid_t nobodysGroup = 65534;

struct Reader {
    const char* name;
    uid_t uid;
    gid_t gid;
    mode_t classBit; // the read bit of the class it is in, for files of the owner's group
};
const Reader readers[] = {
    { "a member of the group", groupMember, ownersGroup, S_IRGRP },
    { "nobody", nobody, nobodysGroup, S_IROTH },
};

std::vector<std::string> asUser(uid_t uid, gid_t gid, std::vector<std::string> command)
{
    std::vector<std::string> args { "--reuid=" + std::to_string(uid), "--regid=" + std::to_string(gid),
        "--clear-groups" };
    args.insert(args.end(), command.begin(), command.end());
    return args;
}

bool canRead(const Reader& reader, const std::string& path)
{
    return fixtures::runCommand("/usr/bin/setpriv", asUser(reader.uid, reader.gid, { "/bin/cat", "--", path })).status
        == 0;
}

// The ancestor folder of the firmware under test, and which classes may
// read the firmware through it and a copy written into another folder.
struct Ancestor {
    const char* name;
    mode_t mode;
    const char* accessList; // for setfacl -m; empty: none
    mode_t firmwareReaders; // S_IRGRP, S_IROTH
    mode_t copyReaders; // of a copy in another folder
};
const Ancestor ancestors[] = {
    { "Private0700", 0700, "", 0, 0 },
    { "GroupOnly0710", 0710, "", S_IRGRP, S_IRGRP },
    { "OthersOnly0701", 0701, "", S_IROTH, S_IROTH },
    { "Open0755", 0755, "", S_IRGRP | S_IROTH, S_IRGRP | S_IROTH },
    // The mode shows the mask (r-x) as the group's bits; the owning group's
    // own entry has no search bit.
    { "ListKeepsTheGroupOutUnderGroupX", 0755, "g::r--,m::r-x", S_IROTH, S_IROTH },
    // One user kept out by name: the copy cannot tell who that is, so
    // neither class gets it.
    { "ListKeepsNobodyOutByName", 0755, "u:65534:---", S_IRGRP, 0 },
};

// Where the command writes its copies, and how it is run from where.
struct Place {
    const char* name;
    const char* workIn; // the command's current folder, under the test's folder
    std::vector<std::string> args; // FW: the firmware's full path
    int copies = 2; // at least, that the command writes
};
const Place places[] = {
    // The ".Bak" and the style backup into a shared backup folder.
    { "BackupDir", "shared/work", { "patch", "FW", "--slot", "1=../s.sch", "--backup-dir", "../bk" } },
    // The style backup into the current folder, the ".Bak" beside the firmware.
    { "CurrentFolder", "shared/work", { "patch", "FW", "--slot", "1=../s.sch" } },
    // The styles into a shared folder.
    { "ExtractOut", "shared/work", { "extract", "FW", "-o", "../out" } },
    // The styles beside the firmware.
    { "ExtractBeside", "home/fw", { "extract", "phone.smg" } },
    // The firmware through a link in the current folder: that folder is
    // not the firmware's own.
    { "ThroughALink", "shared/work", { "patch", "link.smg", "--slot", "1=../s.sch" } },
    // The undo of a script into a shared folder: it holds the firmware's
    // bytes where the script writes.
    { "UndoOut", "shared/work", { "undo-fpa", "../s.fpa", "FW", "-o", "../out" }, 1 },
};

// The folders a copy may land in, beneath the test's folder.
const char* const outputFolders[] = { "home/fw", "shared/work", "shared/bk", "shared/out" };

// Test names for the failure messages.
void PrintTo(const Ancestor& ancestor, std::ostream* out)
{
    *out << ancestor.name;
}
void PrintTo(const Place& place, std::ostream* out)
{
    *out << place.name;
}

std::string octal(mode_t mode)
{
    std::ostringstream s;
    s << std::oct << mode;
    return s.str();
}

// Sets an access list on `path` (setfacl's words); false where the file
// system takes none.
bool setAccessList(const std::string& options, const std::string& list, const std::string& path)
{
    return std::system(("setfacl " + options + " '" + list + "' '" + path + "' 2>/dev/null").c_str()) == 0;
}

fixtures::Bytes scriptBytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

// The test's folder, open to all: home (the ancestor under test) holding
// fw/phone.smg at 0644; shared/ with s.sch, s.fpa, work/, bk/, out/ at 0755; the
// owner's private HOME in user/. All the owner's.
void lay(const fixtures::TempDir& dir, const Ancestor& ancestor)
{
    ::chmod(dir.path().c_str(), 0755);
    for (const char* folder : { "home", "home/fw", "shared", "shared/work", "shared/bk", "shared/out", "user" }) {
        ASSERT_EQ(::mkdir(dir.file(folder).c_str(), 0755), 0) << folder;
        ASSERT_EQ(::chown(dir.file(folder).c_str(), owner, ownersGroup), 0) << folder;
    }
    ::chmod(dir.file("user").c_str(), 0700);
    for (const auto& [name, bytes] : { std::pair { "home/fw/phone.smg", fixtures::cg15() },
             std::pair { "shared/s.sch", fixtures::spColour("Sunset", 0x42) },
             std::pair { "shared/s.fpa", scriptBytes("[Patch_Code]\n408:00\n") } }) {
        dir.write(name, bytes);
        ASSERT_EQ(::chown(dir.file(name).c_str(), owner, ownersGroup), 0) << name;
        ::chmod(dir.file(name).c_str(), 0644);
    }
    ASSERT_EQ(::symlink(dir.file("home/fw/phone.smg").c_str(), dir.file("shared/work/link.smg").c_str()), 0);
    ASSERT_EQ(::lchown(dir.file("shared/work/link.smg").c_str(), owner, ownersGroup), 0);
    ::chmod(dir.file("home").c_str(), ancestor.mode);
    if (*ancestor.accessList) {
        if (!setAccessList("-m", ancestor.accessList, dir.file("home")))
            GTEST_SKIP() << "this file system takes no access lists here";
        struct stat st {
        };
        ASSERT_EQ(::stat(dir.file("home").c_str(), &st), 0);
        ASSERT_EQ(st.st_mode & 07777, ancestor.mode) << "the list changed the mode's bits";
    }
}

// The command as the owner, under `umask`, with HOME and the XDG folders in
// its private folder.
fixtures::CommandResult runAsOwner(const fixtures::TempDir& dir, const Place& place, mode_t umask)
{
    const std::string home = dir.file("user");
    std::vector<std::string> command { "/usr/bin/env", "HOME=" + home, "XDG_CONFIG_HOME=" + home,
        "XDG_CACHE_HOME=" + home, "XDG_DATA_HOME=" + home, "XDG_STATE_HOME=" + home, "XDG_RUNTIME_DIR=" + home,
        "/bin/sh", "-c", "umask " + octal(umask) + " && cd \"$0\" && exec \"$@\"", dir.file(place.workIn),
        TINTWRIGHT_CLI };
    for (const std::string& arg : place.args)
        command.push_back(arg == "FW" ? dir.file("home/fw/phone.smg") : arg);
    return fixtures::runCommand("/usr/bin/setpriv", asUser(owner, ownersGroup, command));
}

const char* const needsRoot = "other users' reads need root to run the command and the readers as unprivileged users";

class CliCopyReaders : public testing::TestWithParam<std::tuple<Ancestor, Place>>
{
};

TEST_P(CliCopyReaders, NobodyTheFirmwaresFoldersKeepOutReadsACopyElsewhere)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << needsRoot;
    const auto& [ancestor, place] = GetParam();
    for (const mode_t umask : { mode_t(022), mode_t(077), mode_t(002) }) {
        SCOPED_TRACE("umask " + octal(umask));
        fixtures::TempDir dir;
        lay(dir, ancestor);
        if (IsSkipped() || HasFatalFailure())
            return;
        // The fixture is what it says: these read the firmware, the others do not.
        for (const Reader& reader : readers) {
            ASSERT_EQ(canRead(reader, dir.file("home/fw/phone.smg")), (ancestor.firmwareReaders & reader.classBit) != 0)
                << reader.name << " and the firmware";
        }
        std::set<std::string> before;
        for (const char* folder : outputFolders) {
            for (const std::string& name : fixtures::listFolder(dir.file(folder)))
                before.insert(std::string(folder) + "/" + name);
        }
        const auto run = runAsOwner(dir, place, umask);
        ASSERT_EQ(run.status, 0) << run.err;

        int copies = 0;
        for (const char* folder : outputFolders) {
            const bool beside = std::string(folder) == "home/fw";
            for (const std::string& name : fixtures::listFolder(dir.file(folder))) {
                const std::string copy = std::string(folder) + "/" + name;
                if (before.count(copy) != 0)
                    continue;
                ++copies;
                // Beside the firmware, a copy keeps its group's and others'
                // read bits: the same folders keep the same users out.
                struct stat st {
                };
                ASSERT_EQ(::stat(dir.file(copy).c_str(), &st), 0) << copy;
                const mode_t kept = beside ? S_IRGRP | S_IROTH : ancestor.copyReaders;
                EXPECT_EQ(st.st_mode & 07777, (S_IRUSR | S_IWUSR | kept) & ~umask) << copy;
                const mode_t classes = (beside ? ancestor.firmwareReaders : ancestor.copyReaders) & ~umask;
                for (const Reader& reader : readers) {
                    EXPECT_EQ(canRead(reader, dir.file(copy)), (classes & reader.classBit) != 0)
                        << reader.name << " and " << copy;
                }
            }
        }
        EXPECT_GE(copies, place.copies) << "the command wrote no copies to look at";
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, CliCopyReaders,
    testing::Combine(testing::ValuesIn(ancestors), testing::ValuesIn(places)),
    [](const testing::TestParamInfo<std::tuple<Ancestor, Place>>& testCase) {
        return std::string(std::get<0>(testCase.param).name) + "_" + std::get<1>(testCase.param).name;
    });

// A folder whose default access list names a reader gives each file made
// there an entry for it, bounded by the group bits the file is created
// with: a copy written there keeps no group bit, beside the firmware too.
// Here "nobody" may pass every folder but may not read the firmware (0640).
TEST(CliCopyReadersUnderADefaultList, NobodyTheListNamesReadsNoCopy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << needsRoot;
    const Ancestor open = ancestors[3];
    ASSERT_EQ(std::string(open.name), "Open0755");
    for (const Place& place : { places[2], places[3] }) {
        SCOPED_TRACE(place.name);
        fixtures::TempDir dir;
        lay(dir, open);
        ::chmod(dir.file("home/fw/phone.smg").c_str(), 0640);
        const std::string listed = place.name == std::string("ExtractBeside") ? "home/fw" : "shared/out";
        if (!setAccessList("-d -m", "u:65534:r", dir.file(listed)))
            GTEST_SKIP() << "this file system takes no access lists here";
        ASSERT_FALSE(canRead(readers[1], dir.file("home/fw/phone.smg")));
        const auto run = runAsOwner(dir, place, 022);
        ASSERT_EQ(run.status, 0) << run.err;
        int copies = 0;
        for (const std::string& name : fixtures::listFolder(dir.file(listed))) {
            if (name == "phone.smg")
                continue;
            ++copies;
            EXPECT_FALSE(canRead(readers[1], dir.file(listed + "/" + name))) << name;
        }
        EXPECT_EQ(copies, 6);
    }
}

} // namespace
