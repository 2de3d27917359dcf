// Another user who may read the user's files and folders (a world-readable
// home, a shared project folder, a sticky 1777 folder) takes locks on them:
// the user's commands neither wait nor refuse, since they keep out only the
// user's own commands, through locks in the user's private folder. The
// command runs as an unprivileged user and the other user is "nobody": as
// root, mode bits and locks of others prove nothing.
#include "cli/cli.h"
#include "support/other_command.h"

#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr uid_t user = 4242; // a user with no other files on the machine
constexpr uid_t nobody = 65534;

// What nobody holds a lock on while the command runs.
enum class Held { Folder, Input, Nothing };

struct Command {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> writes; // names in the folder afterwards
};

const Command commands[] = {
    { "patch", { "patch", "fw.smg", "--slot", "1=s.sch" }, { "Moto.sch", "fw.Bak", "fw.smg" } },
    { "patch --backup-dir", { "patch", "fw.smg", "--slot", "1=s.sch", "--backup-dir", "." },
        { "Moto.sch", "fw.Bak", "fw.smg" } },
    { "fpa", { "fpa", "fw.smg", "--slot", "1=s.sch" }, { "ColourStyle.fpa" } },
    { "extract", { "extract", "fw.smg", "--slot", "2", "--force" }, { "Silver.sch" } },
    { "restore", { "restore", "fw.smg" }, { "fw.smg" } },
};

// The command as `user`, with a home of its own and no runtime folder, in
// the current folder.
fixtures::CommandResult asUser(const std::string& home, const std::vector<std::string>& args)
{
    std::vector<std::string> line { "--reuid=" + std::to_string(user), "--regid=" + std::to_string(user),
        "--clear-groups", "/usr/bin/env", "-i", "HOME=" + home, "PATH=/usr/bin:/bin", TINTWRIGHT_CLI };
    line.insert(line.end(), args.begin(), args.end());
    return fixtures::runCommand("/usr/bin/setpriv", line);
}

// nobody's lock on `path`, held until the object goes (where nobody may open
// it at all: a 0303 folder keeps nobody from reading it).
std::unique_ptr<fixtures::OtherCommand> lockedByNobody(const std::string& path)
{
    return std::make_unique<fixtures::OtherCommand>([path] {
        if (::setresgid(nobody, nobody, nobody) != 0 || ::setresuid(nobody, nobody, nobody) != 0)
            throw std::runtime_error("setresuid");
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0)
            throw std::runtime_error("lock");
    });
}

TEST(CliOtherUsers, CannotDelayOrRefuseACommand)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to run the command as one user and the locks as another";
    for (const mode_t mode : { mode_t(0755), mode_t(0303), mode_t(01777) }) {
        for (const Held held : { Held::Folder, Held::Input, Held::Nothing }) {
            for (const Command& c : commands) {
                SCOPED_TRACE(std::string(c.name) + ", folder " + std::to_string(mode) + ", nobody holds "
                    + (held == Held::Folder       ? "the folder"
                            : held == Held::Input ? "the input"
                                                  : "nothing"));
                fixtures::TempDir dir;
                ::chmod(dir.path().c_str(), 0755);
                const std::string home = dir.file("home");
                ::mkdir(home.c_str(), 0700);
                ASSERT_EQ(::chown(home.c_str(), user, user), 0);
                const std::string work = dir.file("work");
                ::mkdir(work.c_str(), 0700);
                dir.write("work/fw.smg", fixtures::cg15());
                dir.write("work/fw.Bak", fixtures::cg15());
                dir.write("work/s.sch", fixtures::spColour("Mine", 0x33));
                for (const char* name : { "work/fw.smg", "work/fw.Bak", "work/s.sch", "work" })
                    ASSERT_EQ(::chown(dir.file(name).c_str(), user, user), 0);
                ::chmod(dir.file("work/fw.smg").c_str(), 0644);
                ::chmod(work.c_str(), mode);

                std::vector<std::unique_ptr<fixtures::OtherCommand>> locks;
                if (held == Held::Folder)
                    locks.push_back(lockedByNobody(work));
                if (held == Held::Input) {
                    for (const char* name : { "fw.smg", "fw.Bak", "s.sch" })
                        locks.push_back(lockedByNobody(work + "/" + name));
                }
                ASSERT_EQ(::chdir(work.c_str()), 0);
                const auto start = std::chrono::steady_clock::now();
                const auto r = asUser(home, c.args);
                const auto took = std::chrono::steady_clock::now() - start;
                ASSERT_EQ(::chdir(dir.path().c_str()), 0);
                EXPECT_EQ(r.status, 0) << r.err;
                EXPECT_LT(took, std::chrono::seconds(3)) << "waited for another user";
                ::chmod(work.c_str(), 0755);
                for (const std::string& name : c.writes)
                    EXPECT_TRUE(fixtures::exists(work + "/" + name)) << name;
            }
        }
    }
}

} // namespace
