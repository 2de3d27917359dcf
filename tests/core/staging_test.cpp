// Staging names never outlive the run that made them: a signal waits for
// the end of a critical step and then removes them; what a killed run left
// is removed by the next command on that folder, and only that, and only
// once that run is known to be gone; a command lists each folder once.
#include "fileio/file.h"
#include "fileio/paths.h"
#include "fileio/staging_names.h"
#include "fileio/this_process.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace tw;
using fixtures::Bytes;

namespace
{

// Names that a run made and that outlived it: a child makes them and ends.
std::vector<std::string> namesOfAnEndedRun(size_t count)
{
    int pipe[2];
    EXPECT_EQ(::pipe(pipe), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        std::string names;
        for (size_t i = 0; i < count; ++i)
            names += lastComponentOf(staging::freshNameBeside("phone.smg")) + '\n';
        (void)::write(pipe[1], names.data(), names.size());
        ::_exit(0);
    }
    ::close(pipe[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, size_t(n));
    ::close(pipe[0]);
    int status = 0;
    EXPECT_EQ(::waitpid(child, &status, 0), child); // a zombie is not gone yet
    std::vector<std::string> names;
    for (size_t at = 0, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        names.push_back(text.substr(at, end - at));
    EXPECT_EQ(names.size(), count);
    return names;
}

// ".tw-MARK-PID-START-RANDOM.part" with one piece replaced.
std::string withPiece(const std::string& name, size_t piece, const std::string& text)
{
    std::vector<std::string> pieces;
    const std::string body = name.substr(4, name.size() - 4 - 5);
    for (size_t at = 0, end = 0; end != std::string::npos; at = end + 1) {
        end = body.find('-', at);
        pieces.push_back(body.substr(at, end == std::string::npos ? end : end - at));
    }
    pieces.at(piece) = text;
    return ".tw-" + pieces[0] + "-" + pieces[1] + "-" + pieces[2] + "-" + pieces[3] + ".part";
}

TEST(StagingNames, AreRecognisedExactly)
{
    const std::string made = lastComponentOf(staging::freshNameBeside("/x/phone.smg"));
    EXPECT_TRUE(staging::isStagingName("/x/" + made)) << made;
    EXPECT_EQ(made, withPiece(made, 3, made.substr(made.size() - 13, 8)));
    EXPECT_NE(made.find("-" + std::to_string(::getpid()) + "-"), std::string::npos) << made;
    for (const std::string& other : { made + ".smg", made.substr(1), std::string(".tw-abcdefgh.part"),
             std::string(".tw-abcd1234.part"), withPiece(made, 0, "ABCDEF012345"), withPiece(made, 0, "abcdef01234"),
             withPiece(made, 1, "0"), withPiece(made, 1, "01"), withPiece(made, 1, "4194305"), withPiece(made, 1, "-1"),
             withPiece(made, 2, "007"), withPiece(made, 2, "12345678901234567890"), withPiece(made, 3, "abcd123"),
             withPiece(made, 3, "abcd_234"), std::string("phone.smg") })
        EXPECT_FALSE(staging::isStagingName(other)) << other;
}

// Only the files of a run that has ended go; the name must say so in full,
// for this machine.
TEST(StagingNames, SweepRemovesOnlyTheFilesOfEndedRuns)
{
    fixtures::TempDir dir;
    const std::vector<std::string> ended = namesOfAnEndedRun(6);
    const std::string live = lastComponentOf(staging::freshNameBeside("phone.smg"));
    const std::string anotherMachine = withPiece(ended[0], 0, "0123456789ab");
    const std::string startNotKnown = withPiece(ended[1], 2, "0");
    for (const std::string& name : { ended[0], ended[2], std::string(".tw-abcdefgh.part"), anotherMachine,
             startNotKnown, live, std::string("phone.smg") })
        dir.write(name, Bytes { 1 });
    std::filesystem::create_directory(dir.file(ended[3]));
    ASSERT_EQ(::symlink("phone.smg", dir.file(ended[4]).c_str()), 0);
    // One that a run still holds, though its name says that run ended.
    dir.write(ended[5], Bytes { 2 });
    const int held = ::open(dir.file(ended[5]).c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    staging::sweepFolder(dir.path(), 0);
    std::vector<std::string> kept { ".tw-abcdefgh.part", anotherMachine, startNotKnown, live, "phone.smg", ended[3],
        ended[4], ended[5] };
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(fixtures::listFolder(dir.path()), kept);
    ::close(held);

    // A file just made is left for a moment: its maker locks it right after.
    dir.write(ended[0], Bytes { 5 });
    staging::sweepFolder(dir.path());
    EXPECT_TRUE(fixtures::exists(dir.file(ended[0])));
}

// A second view of `folder`: a FUSE mirror (bindfs), whose locks do not
// reach the first view, else a bind mount. Empty where neither can be made.
class SecondView
{
public:
    explicit SecondView(const std::string& folder)
        : path_(folder + ".view")
    {
        std::filesystem::create_directory(path_);
        for (const std::string& command : { "bindfs --no-allow-other '" + folder + "' '" + path_ + "'",
                 "mount --bind '" + folder + "' '" + path_ + "'" }) {
            if (std::system((command + " 2>/dev/null").c_str()) == 0) {
                mounted_ = true;
                return;
            }
        }
    }
    ~SecondView()
    {
        if (mounted_)
            (void)std::system(("umount '" + path_ + "' 2>/dev/null || fusermount -u '" + path_ + "'").c_str());
        std::filesystem::remove(path_);
    }
    bool mounted() const { return mounted_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool mounted_ = false;
};

// A live run's staging file stays, however the folder is reached: the
// sweep asks the run, not the lock.
TEST(StagingNames, ALiveRunsFileStaysThroughAnotherPathToTheFolder)
{
    fixtures::TempDir dir;
    const SecondView view(dir.path());
    if (!view.mounted())
        GTEST_SKIP() << "neither bindfs nor a bind mount can be made here";
    int ready[2], done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        // Unlocked, as seen through a view its lock does not reach.
        const std::string name = staging::freshNameBeside(dir.file("phone.smg"));
        dir.write(lastComponentOf(name), Bytes { 1 });
        (void)::write(ready[1], "y", 1);
        char go = 0;
        (void)::read(done[0], &go, 1);
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    char y = 0;
    ASSERT_EQ(::read(ready[0], &y, 1), 1);
    const std::vector<std::string> staged = fixtures::listFolder(view.path());
    ASSERT_EQ(staged.size(), 1u);
    staging::sweepFolder(view.path(), 0);
    EXPECT_TRUE(fixtures::exists(dir.file(staged[0])));

    // Once the run has ended, its file goes, through either path.
    ::close(done[1]);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    staging::sweepFolder(view.path(), 0);
    EXPECT_FALSE(fixtures::exists(dir.file(staged[0])));
    ::close(ready[0]);
}

// One command lists a folder once, however the folder is spelt; the next
// command (the window runs many in one process) lists it afresh.
TEST(StagingNames, ACommandSweepsEachFolderOnceAndTheNextOneAgain)
{
    fixtures::TempDir dir;
    const std::vector<std::string> ended = namesOfAnEndedRun(2);
    dir.write(ended[0], Bytes { 1 });
    {
        const staging::SweepOnce command;
        staging::sweepFolder(dir.path(), 0);
        EXPECT_FALSE(fixtures::exists(dir.file(ended[0])));
        dir.write(ended[1], Bytes { 1 });
        staging::sweepFolder(".", 0);
        EXPECT_TRUE(fixtures::exists(dir.file(ended[1])));
    }
    const staging::SweepOnce next;
    staging::sweepFolder(".", 0);
    EXPECT_FALSE(fixtures::exists(dir.file(ended[1])));
}

// A forked child knows its own id, not its parent's: what the parent holds
// (locks, a record) is told from what the child makes by it.
TEST(ThisProcess, AForkedChildKnowsItsOwnId)
{
    EXPECT_EQ(thisProcessId(), ::getpid());
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(thisProcessId() == ::getpid() ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// A signal that comes inside a critical step waits for its end; then the
// remembered names go and the process ends by that signal.
TEST(StagingNames, ASignalWaitsForTheCriticalStepThenRemovesTheNames)
{
    fixtures::TempDir dir;
    const std::string staged = dir.write(".tw-critical.part", Bytes { 1 });
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    if (child == 0) {
        staging::remember(staged);
        {
            const staging::Critical critical;
            ::raise(SIGTERM);
            // Still here: the name is still there too.
            const char alive = ::access(staged.c_str(), F_OK) == 0 ? 'y' : 'n';
            (void)::write(report[1], &alive, 1);
        }
        ::_exit(0); // not reached: the signal ends the process here
    }
    ::close(report[1]);
    char alive = 0;
    EXPECT_EQ(::read(report[0], &alive, 1), 1);
    EXPECT_EQ(alive, 'y');
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM);
    EXPECT_FALSE(fixtures::exists(staged));
    ::close(report[0]);
}

} // namespace
