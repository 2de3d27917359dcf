// Which folders count for a copy of a file: the file's real folders, links
// resolved, and "beside" by the folder's identity, not its name. (What
// other users can then read is tested through the command line, in
// cli_copy_readers_test.cpp.)
#include "fileio/input_file.h"
#include "fileio/path_privacy.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;

namespace
{

constexpr mode_t both = S_IRGRP | S_IROTH;

TEST(PathPrivacy, TheRealFoldersCountAndBesideIsTheSameFolder)
{
    const struct {
        const char* name;
        const char* opened; // the firmware's name as it was opened
        bool removedSince;
        const char* copyFolder;
        mode_t readers;
    } cases[] = {
        { "beside, by its own name", "home/fw/phone.smg", false, "home/fw", both },
        { "beside, by a link to the folder", "home/fw/phone.smg", false, "alias", both },
        { "beside, opened through a link", "alias/phone.smg", false, "home/fw/.", both },
        { "elsewhere, behind a private folder", "home/fw/phone.smg", false, "out", 0 },
        { "elsewhere, opened through a link", "alias/phone.smg", false, "out", 0 },
        { "elsewhere, through open folders", "open/pub.smg", false, "out", both },
        { "removed since it was opened", "open/pub.smg", true, "open", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::TempDir dir;
        ::chmod(dir.path().c_str(), 0755);
        for (const char* folder : { "home", "home/fw", "open", "out" })
            ASSERT_EQ(::mkdir(folder, 0755), 0);
        ::chmod("home", 0700);
        ASSERT_EQ(::symlink("home/fw", "alias"), 0);
        dir.write("home/fw/phone.smg", fixtures::cg15());
        dir.write("open/pub.smg", fixtures::cg15());
        const InputFile file = InputFile::open(c.opened);
        if (c.removedSince) {
            ASSERT_EQ(::unlink(c.opened), 0);
        }
        EXPECT_EQ(readersThroughFoldersOf(file, c.copyFolder), c.readers);
    }
}

} // namespace
