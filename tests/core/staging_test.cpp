// Staging names never outlive the run that made them: a signal waits for
// the end of a critical step and then removes them; what a killed run left
// is removed by the next command on that folder, and only that.
#include "fileio/file.h"
#include "fileio/staging_names.h"
#include "support/temp_dir.h"

#include <csignal>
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

TEST(StagingNames, AreRecognisedExactly)
{
    EXPECT_TRUE(staging::isStagingName(staging::freshNameBeside("/x/phone.smg")));
    for (const char* other : { ".tw-abcd1234.part.smg", ".tw-ABCD1234.part", ".tw-abcd123.part", "tw-abcd1234.part",
             ".tw-abcd12345.part", ".tw-abcd_234.part", "phone.smg" })
        EXPECT_FALSE(staging::isStagingName(other)) << other;
}

TEST(StagingNames, SweepRemovesOnlyAbandonedStagingFiles)
{
    fixtures::TempDir dir;
    dir.write(".tw-abandon1.part", Bytes { 1 });
    dir.write(".tw-ABANDON1.part", Bytes { 2 }); // not a name the program makes
    dir.write("phone.smg", Bytes { 3 });
    std::filesystem::create_directory(dir.file(".tw-folder01.part"));
    ASSERT_EQ(::symlink("phone.smg", dir.file(".tw-linkto01.part").c_str()), 0);
    // One in use by a live run: its lock is held.
    dir.write(".tw-inuse001.part", Bytes { 4 });
    const int held = ::open(dir.file(".tw-inuse001.part").c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    staging::sweepFolder(dir.path(), 0);
    EXPECT_EQ(fixtures::listFolder(dir.path()),
        (std::vector<std::string> {
            ".tw-ABANDON1.part", ".tw-folder01.part", ".tw-inuse001.part", ".tw-linkto01.part", "phone.smg" }));
    ::close(held);

    // A file just made is left for a moment: its maker locks it right after.
    dir.write(".tw-justmade.part", Bytes { 5 });
    staging::sweepFolder(dir.path());
    EXPECT_TRUE(fixtures::exists(dir.file(".tw-justmade.part")));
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
