// A command killed while it places its files (here a child process that
// ends at once, as SIGKILL ends it, at a chosen step) leaves its record, and
// the next command brings the set whole: the old set or the new one, never
// a mix, and no staging file, also in a folder it may not list. A patch
// killed once its CG15 file was replaced keeps its new backups, so the
// loaded bytes stay in the ".Bak". What the record cannot prove is left.
#include "commands/commands.h"
#include "commands/extract.h"
#include "commands/restore.h"
#include "fileio/faults.h"
#include "fileio/outputs.h"
#include "fileio/private_folder.h"
#include "fileio/staging_names.h"
#include "support/builders.h"
#include "support/commands_on_files.h"
#include "support/temp_dir.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tw;
using namespace tw::commands;
using fixtures::Bytes;
using fixtures::extractStyles;
using fixtures::patchCg15;
namespace fs = std::filesystem;

namespace
{

// Each test process keeps its records in a state folder of its own: where
// the suite runs as parallel processes, one test's next command would
// otherwise bring another test's killed run whole, at a moment that test
// does not expect. Set before the folder is first asked for.
class OwnStateFolder : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "tintwright-state-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            ::setenv("XDG_STATE_HOME", path_.c_str(), 1);
        }
    }
    void TearDown() override
    {
        if (!path_.empty())
            fs::remove_all(path_);
    }

private:
    std::string path_;
};
[[maybe_unused]] const auto* const ownStateFolder = ::testing::AddGlobalTestEnvironment(new OwnStateFolder);

enum class Command { Patch, Restore, Extract };

const char* nameOf(Command c)
{
    return c == Command::Patch ? "patch" : c == Command::Restore ? "restore" : "extract --force";
}

// Where each command writes: the extracted styles go to out/.
std::string outputsFolder(const std::string& folder, Command c)
{
    return c == Command::Extract ? folder + "/out" : folder;
}

using Set = std::map<std::string, Bytes>; // name in its folder: bytes

Set filesIn(const std::string& folder)
{
    Set set;
    for (const std::string& name : fixtures::listFolder(folder)) {
        if (fs::is_regular_file(folder + "/" + name))
            set[name] = fixtures::readFile(folder + "/" + name);
    }
    return set;
}

struct Sets {
    Set before; // as laid, in the outputs' folder
    Set after; // as an uninterrupted run leaves it
};

const Bytes firmware = fixtures::cg15();

// What the command starts from: an older ".Bak" and style backup beside the
// firmware, the patched file and its ".Bak", or an older set of styles.
void lay(const std::string& folder, Command c)
{
    fs::create_directories(folder + "/out");
    Bytes patched = firmware;
    patched[1100] ^= 0xFF;
    const auto write = [](const std::string& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    };
    write(folder + "/fw.smg", c == Command::Restore ? patched : firmware);
    write(folder + "/a.sch", fixtures::spColour("Sunset", 0x42));
    write(folder + "/fw.Bak", c == Command::Restore ? firmware : Bytes(9, 9));
    write(folder + "/Moto.sch", Bytes(304, 0x5E));
    for (const char* name : { "Moto", "Silver", "Midnight", "Jade", "Tangy", "Solar" })
        write(folder + "/out/" + name + ".sch", fixtures::spColour(name, 0x11));
}

void run(const std::string& folder, Command c)
{
    switch (c) {
    case Command::Patch: {
        PatchRequest r;
        r.cg15 = folder + "/fw.smg";
        r.slots[0] = folder + "/a.sch";
        r.folder = folder;
        patchCg15(r);
        break;
    }
    case Command::Restore:
        restoreCg15({ folder + "/fw.smg", {} });
        break;
    case Command::Extract: {
        ExtractRequest r;
        r.cg15 = folder + "/fw.smg";
        r.folder = folder + "/out";
        r.force = true;
        extractStyles(r);
        break;
    }
    }
}

// The command in a child process that ends at once when it reaches the
// `n`-th step `op`, as a SIGKILL would end it there: nothing is put back,
// nothing removed. Its pid, once it has ended.
pid_t killedAt(const std::string& folder, Command c, faults::Op op, int n)
{
    const pid_t child = ::fork();
    if (child == 0) {
        faults::actAt(op, n, [] { ::_exit(9); });
        try {
            run(folder, c);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child); // a zombie has not ended yet
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 9) << "the run did not reach its step";
    return child;
}

// The records of these runs left in the state folder.
std::vector<std::string> recordsOf(const std::vector<pid_t>& runs)
{
    std::vector<std::string> left;
    const int state = private_folder::stateFolder();
    if (state < 0)
        return left;
    for (const std::string& name : fixtures::listFolder("/proc/self/fd/" + std::to_string(state))) {
        for (const pid_t pid : runs) {
            if (name.starts_with("placing-") && name.find("-" + std::to_string(pid) + "-") != std::string::npos)
                left.push_back(name);
        }
    }
    return left;
}

struct Moment {
    Command command;
    faults::Op op;
    int n;
    std::string folder;
    pid_t run = 0;
};

// Every step around the names a command changes (before each sync of its
// staged files, before each placing or exchange, before each file lets go
// of what it replaced), killed in turn in folders of `mode`; then one
// command starts, and every set is whole. The next command only starts: it
// sweeps none of these folders, so the record alone must find everything.
void killEveryStepAndRecover(mode_t mode)
{
    fixtures::TempDir dir;
    std::map<Command, Sets> sets;
    std::vector<Moment> moments;
    for (Command c : { Command::Patch, Command::Restore, Command::Extract }) {
        const std::string probe = dir.file(std::string("probe-") + nameOf(c));
        lay(probe, c);
        sets[c].before = filesIn(outputsFolder(probe, c));
        faults::disarm();
        run(probe, c);
        sets[c].after = filesIn(outputsFolder(probe, c));
        for (faults::Op op : { faults::Op::Flush, faults::Op::Rename, faults::Op::Settle }) {
            const int steps = faults::count(op);
            for (int n = 1; n <= steps; ++n)
                moments.push_back({ c, op, n, dir.file("run-" + std::to_string(moments.size())) });
        }
        faults::disarm();
    }
    std::vector<pid_t> runs;
    for (Moment& m : moments) {
        lay(m.folder, m.command);
        ::chmod(outputsFolder(m.folder, m.command).c_str(), mode);
        m.run = killedAt(m.folder, m.command, m.op, m.n);
        runs.push_back(m.run);
    }
    // Staging files a run made before it placed anything are removed by
    // name once they are old enough to be known abandoned.
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));

    const Outputs nextCommand; // takes up the records as it starts
    for (const Moment& m : moments) {
        SCOPED_TRACE(testing::Message() << nameOf(m.command) << " killed at "
                                        << (m.op == faults::Op::Flush           ? "sync #"
                                                   : m.op == faults::Op::Rename ? "placing #"
                                                                                : "letting go #")
                                        << m.n);
        const std::string folder = outputsFolder(m.folder, m.command);
        ::chmod(folder.c_str(), 0700);
        const Set found = filesIn(folder);
        const Sets& s = sets[m.command];
        // A run goes back until its point of no return: the CG15 file
        // replaced (then its ".Bak" keeps the loaded bytes), or for extract
        // an old file let go.
        if (m.op != faults::Op::Settle)
            EXPECT_EQ(found, s.before);
        else if (m.command != Command::Extract)
            EXPECT_EQ(found, s.after);
        else
            EXPECT_TRUE(found == s.before || found == s.after);
        for (const std::string& name : fixtures::listFolder(folder))
            EXPECT_FALSE(staging::isStagingName(name)) << name;
    }
    EXPECT_EQ(recordsOf(runs), std::vector<std::string> {});
}

} // namespace

TEST(Outputs, ARunKilledAtAnyStepOfPlacingIsBroughtWholeByTheNextCommand)
{
    if (private_folder::stateFolder() < 0)
        GTEST_SKIP() << "no state folder here: nothing is recorded";
    killEveryStepAndRecover(0755);
}

// A folder the user may write but not list: no sweep can find what a run
// left there, the record names it.
TEST(Outputs, ARunKilledWhilePlacingIntoAFolderThatCannotBeListedIsBroughtWhole)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "as root every folder can be listed; interrupted_patch runs this as an unprivileged user";
    if (private_folder::stateFolder() < 0)
        GTEST_SKIP() << "no state folder here: nothing is recorded";
    killEveryStepAndRecover(0300);
}

// After the kill and before the next command, the user (or another program)
// changed a name the run had placed: what the record cannot prove is the
// run's stays as it is, and the record is not taken up while its run lives.
TEST(Outputs, TheNextCommandTakesOnlyWhatTheRecordProvesTheRuns)
{
    if (private_folder::stateFolder() < 0)
        GTEST_SKIP() << "no state folder here: nothing is recorded";
    fixtures::TempDir dir;
    const Bytes mine { 'm', 'i', 'n', 'e' };
    struct Case {
        const char* what;
        std::function<void(const std::string& placed)> change;
        Bytes expected; // what the placed name then holds
    } cases[] = {
        { "written over in place",
            [&](const std::string& placed) {
                // Later than the run's own writes, by the coarse clock too.
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                std::ofstream(placed, std::ios::binary | std::ios::in).write("mine", 4);
            },
            {} },
        { "replaced by another file",
            [&](const std::string& placed) {
                const std::string other = placed + ".new";
                std::ofstream(other, std::ios::binary).write("mine", 4);
                fs::rename(other, placed);
            },
            mine },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Killed before placing the second style: the first is placed.
        const std::string folder = dir.file(c.what);
        lay(folder, Command::Extract);
        const pid_t run = killedAt(folder, Command::Extract, faults::Op::Rename, 2);
        const std::string placed = folder + "/out/Moto.sch";
        Bytes expected = c.expected;
        if (expected.empty()) {
            expected = fixtures::readFile(placed);
            std::copy(mine.begin(), mine.end(), expected.begin());
        }
        c.change(placed);
        const Outputs nextCommand;
        EXPECT_EQ(fixtures::readFile(placed), expected);
        EXPECT_EQ(recordsOf({ run }), std::vector<std::string> {});
        // The other styles are as they were.
        EXPECT_EQ(fixtures::readFile(folder + "/out/Silver.sch"), fixtures::spColour("Silver", 0x11));
    }

    // A run that still lives keeps its record and its names.
    const std::string folder = dir.file("alive");
    lay(folder, Command::Extract);
    int paused[2], go[2];
    ASSERT_EQ(::pipe(paused), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        faults::actAt(faults::Op::Rename, 2, [&] {
            (void)::write(paused[1], "p", 1);
            char ignored = 0;
            (void)::read(go[0], &ignored, 1);
            ::_exit(9);
        });
        run(folder, Command::Extract);
        ::_exit(0);
    }
    char p = 0;
    ASSERT_EQ(::read(paused[0], &p, 1), 1);
    const Set halfPlaced = filesIn(folder + "/out");
    {
        const Outputs nextCommand;
        EXPECT_EQ(filesIn(folder + "/out"), halfPlaced);
        EXPECT_EQ(recordsOf({ child }).size(), 1u);
    }
    (void)::write(go[1], "g", 1);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const Outputs nextCommand;
    EXPECT_EQ(recordsOf({ child }), std::vector<std::string> {});
    for (const char* name : { "Moto", "Silver", "Midnight", "Jade", "Tangy", "Solar" })
        EXPECT_EQ(fixtures::readFile(folder + "/out/" + name + ".sch"), fixtures::spColour(name, 0x11)) << name;
    for (int fd : { paused[0], paused[1], go[0], go[1] })
        ::close(fd);
}
