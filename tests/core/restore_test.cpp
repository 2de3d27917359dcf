#include "cg15/cg15_file.h"
#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/file.h"
#include "patch/in_place.h"
#include "patch/restore.h"
#include "support/builders.h"
#include "support/error_text.h"
#include "support/other_command.h"
#include "support/temp_dir.h"
#include "texts/texts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using fixtures::Bytes;

namespace
{

// The window's text of what a restore throws.
std::string errorOf(const std::function<void()>& run)
{
    return fixtures::errorOf(run, commands::Step::Restoring);
}

// The restore as the command runs it: the ".Bak" opened and checked once,
// the CG15 file opened, then the one replacement from those descriptors.
void restore(const std::string& target, const std::string& backup)
{
    const InputFile bak = InputFile::open(backup);
    const FileIdentity checked = bak.identity();
    const cg15::Layout layout = cg15::layoutOf(cg15::readContents(bak), checked.size);
    const InputFile current = InputFile::open(target);
    patch::restoreFrom(bak, checked, layout, current, target, current.identity());
}

struct Pair {
    fixtures::TempDir dir;
    Bytes patched;
    Bytes original;
    std::string target;
    std::string backup;

    Pair()
    {
        original = fixtures::cg15();
        patched = original;
        patched[1100] ^= 0xFF; // a style byte
        target = dir.write("phone.smg", patched);
        backup = dir.write("phone.Bak", original);
    }
};

TEST(Restore, PutsTheBackupsBytesInPlaceAndKeepsTheFilesMode)
{
    Pair p;
    ::chmod(p.target.c_str(), 0640);

    restore(p.target, p.backup);

    EXPECT_EQ(fixtures::readFile(p.target), p.original);
    EXPECT_EQ(fixtures::readFile(p.backup), p.original);
    struct stat after {
    }, bak {};
    ::stat(p.target.c_str(), &after);
    ::stat(p.backup.c_str(), &bak);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_NE(after.st_ino, bak.st_ino); // a copy of its own
    EXPECT_EQ(fixtures::listFolder(p.dir.path()), (std::vector<std::string> { "phone.Bak", "phone.smg" }));
}

TEST(Restore, RefusesWhatItMustNotReplace)
{
    Pair p;
    const std::string other = p.dir.file("other.smg");
    ASSERT_EQ(::link(p.target.c_str(), other.c_str()), 0);
    EXPECT_EQ(
        errorOf([&] { restore(p.target, other); }), "Unable to create file \"" + p.target + "\""); // the same file
    EXPECT_EQ(errorOf([&] { restore(p.target, "missing.Bak"); }), "Unable to open file \"missing.Bak\"");
    {
        const auto otherWindow = fixtures::OtherCommand::loading(p.target);
        EXPECT_EQ(errorOf([&] { restore(p.target, p.backup); }), tw::words::tr(texts::heldByTintwright));
    }
    ::chmod(p.target.c_str(), 0444);
    EXPECT_EQ(errorOf([&] { restore(p.target, p.backup); }), "Unable to create file \"" + p.target + "\"");
    EXPECT_EQ(fixtures::readFile(p.target), p.patched);
    EXPECT_EQ(fixtures::listFolder(p.dir.path()), (std::vector<std::string> { "other.smg", "phone.Bak", "phone.smg" }));
}

// A ".Bak" that is not the whole old file: cut short by another program,
// cut so short that its tables lie past its end, or grown. None is put back.
TEST(Restore, RefusesABackupThatIsNotWhole)
{
    struct Case {
        const char* what;
        size_t size;
        const char* refusal;
    };
    const std::vector<Case> cases {
        { "cut short", 4000, tw::words::tr(texts::backupNotWhole) },
        { "tables past its end", 2900, tw::words::tr(texts::backupNotWhole) },
        { "grown", 4100, tw::words::tr(texts::backupNotWhole) },
    };
    for (const Case& c : cases) {
        Pair p;
        ASSERT_EQ(::truncate(p.backup.c_str(), off_t(c.size)), 0);
        EXPECT_EQ(errorOf([&] { restore(p.target, p.backup); }), c.refusal) << c.what;
        EXPECT_EQ(fixtures::readFile(p.target), p.patched) << c.what;
    }
    // Whole, but with tables a patch refuses: not put back either.
    Pair p;
    fixtures::Cg15Shape broken;
    broken.blankScreenOffset = 5000; // past the end
    p.dir.write("phone.Bak", fixtures::cg15(broken));
    EXPECT_EQ(errorOf([&] { restore(p.target, p.backup); }), tw::words::tr(texts::backupLayoutBroken));
    EXPECT_EQ(fixtures::readFile(p.target), p.patched);
}

// A ".Bak" whose firmware name lies in the MultiFont area is the old file of
// a patch without the MultiFont patch, which its layout allows: it is put
// back like any other.
TEST(Restore, PutsBackTheBackupOfAPatchThatWroteAroundItsName)
{
    fixtures::Cg15Shape shape;
    shape.firmwareNamePointer = uint16_t(shape.nameTableOffset + 224);
    Pair p;
    p.original = fixtures::cg15(shape);
    p.patched = p.original;
    p.patched[1100] ^= 0xFF;
    p.dir.write("phone.smg", p.patched);
    p.dir.write("phone.Bak", p.original);
    restore(p.target, p.backup);
    EXPECT_EQ(fixtures::readFile(p.target), p.original);
}

// Between the check of the ".Bak" and its copy, another program puts a file
// of its own under the name, or writes into the ".Bak": neither the
// stranger's bytes nor a mix is put back; nothing is.
TEST(Restore, CopiesExactlyTheBytesItChecked)
{
    {
        Pair p;
        const std::string stranger = p.dir.write("stranger", Bytes(p.original.size(), 0));
        faults::actAt(faults::Op::Create, 1, [&] { ::rename(stranger.c_str(), p.backup.c_str()); });
        EXPECT_EQ(errorOf([&] { restore(p.target, p.backup); }), tw::words::tr(texts::backupChanged));
        faults::disarm();
        EXPECT_EQ(fixtures::readFile(p.target), p.patched);
    }
    {
        Pair p;
        faults::actAt(faults::Op::Replace, 1, [&] {
            const int fd = ::open(p.backup.c_str(), O_WRONLY);
            (void)::pwrite(fd, "\0", 1, 1100);
            ::close(fd);
        });
        EXPECT_EQ(errorOf([&] { restore(p.target, p.backup); }), tw::words::tr(texts::backupChanged));
        faults::disarm();
        EXPECT_EQ(fixtures::readFile(p.target), p.patched);
        EXPECT_EQ(fixtures::listFolder(p.dir.path()), (std::vector<std::string> { "phone.Bak", "phone.smg" }));
    }
}

} // namespace
