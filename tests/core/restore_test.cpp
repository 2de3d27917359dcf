#include "fileio/error.h"
#include "fileio/file.h"
#include "patch/in_place.h"
#include "patch/restore.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using fixtures::Bytes;
using fixtures::errorOf;

namespace
{

TEST(Restore, PutsTheBackupsBytesInPlaceAndKeepsTheFilesMode)
{
    fixtures::TempDir dir;
    const std::string target = dir.write("phone.smg", Bytes { 1, 2, 3 });
    const std::string backup = dir.write("phone.Bak", Bytes { 9, 8, 7, 6 });
    ::chmod(target.c_str(), 0640);
    struct stat before {
    };
    ::stat(target.c_str(), &before);

    patch::replaceWithCopyOf(target, backup);

    EXPECT_EQ(fixtures::readFile(target), (Bytes { 9, 8, 7, 6 }));
    EXPECT_EQ(fixtures::readFile(backup), (Bytes { 9, 8, 7, 6 }));
    struct stat after {
    }, bak {};
    ::stat(target.c_str(), &after);
    ::stat(backup.c_str(), &bak);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, bak.st_ino); // a copy of its own
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "phone.Bak", "phone.smg" }));
}

TEST(Restore, RefusesWhatItMustNotReplace)
{
    fixtures::TempDir dir;
    const std::string target = dir.write("phone.smg", Bytes { 1, 2, 3 });
    const std::string backup = dir.write("phone.Bak", Bytes { 9 });
    ASSERT_EQ(::link(target.c_str(), "other.smg"), 0);
    EXPECT_EQ(errorOf([&] { patch::replaceWithCopyOf(target, dir.file("other.smg")); }),
        "Unable to create file \"" + target + "\""); // the same file
    EXPECT_EQ(errorOf([&] { patch::replaceWithCopyOf(target, "missing.Bak"); }), "Unable to open file \"missing.Bak\"");
    {
        const InputFile otherWindow = InputFile::open(target); // loaded elsewhere
        EXPECT_EQ(errorOf([&] { patch::replaceWithCopyOf(target, backup); }), patch::refusal::fileInUse);
    }
    ::chmod(target.c_str(), 0444);
    EXPECT_EQ(errorOf([&] { patch::replaceWithCopyOf(target, backup); }), "Unable to create file \"" + target + "\"");
    EXPECT_EQ(fixtures::readFile(target), (Bytes { 1, 2, 3 }));
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "other.smg", "phone.Bak", "phone.smg" }));
}

} // namespace
