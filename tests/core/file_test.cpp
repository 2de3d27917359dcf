#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/file.h"
#include "support/error_text.h"
#include "support/other_command.h"
#include "support/temp_dir.h"
#include "texts/texts.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

using namespace tw;
using fixtures::Bytes;

namespace
{

using fixtures::anotherCommandCouldReplace;
using fixtures::errorOf;

TEST(InputFile, OpenErrorsCarryTheName)
{
    fixtures::TempDir dir;
    EXPECT_EQ(errorOf([] { InputFile::open("missing.smg"); }), "Unable to open file \"missing.smg\"");
    ::mkdir("folder", 0755);
    EXPECT_EQ(errorOf([] { InputFile::open("folder"); }), "Unable to open file \"folder\"");
    ::mkfifo("pipe", 0644); // must not hang waiting for a writer
    EXPECT_EQ(errorOf([] { InputFile::open("pipe"); }), "Unable to open file \"pipe\"");
}

TEST(InputFile, ReadsExactlyOrFails)
{
    fixtures::TempDir dir;
    const InputFile file = InputFile::open(dir.write("f", Bytes { 1, 2, 3, 4 }));
    std::array<uint8_t, 2> two {};
    file.readAt(2, two);
    EXPECT_EQ(two, (std::array<uint8_t, 2> { 3, 4 }));
    // Needs bytes 3 and 4 where only byte 3 exists: a partial read is an error, not a short
    // result.
    EXPECT_EQ(errorOf([&] { file.readAt(3, two); }), "Stream read error");
    EXPECT_EQ(file.size(), 4);
}

// Readers share a file; one that will replace it keeps every other out and
// is kept out by them, and says who it is. A lock on the file itself, which
// anyone who may read it can take, keeps nobody out.
TEST(InputFile, KeepsOtherCommandsOutUntilClosed)
{
    fixtures::TempDir dir;
    const std::string path = dir.write("f", Bytes { 1 });
    {
        const InputFile file = InputFile::open(path);
        const InputFile again = InputFile::open(path);
        EXPECT_FALSE(anotherCommandCouldReplace(path));
    }
    EXPECT_TRUE(anotherCommandCouldReplace(path));
    {
        const auto window = fixtures::OtherCommand::loading(path);
        ASSERT_TRUE(window.took());
        EXPECT_EQ(errorOf([&] { InputFile::open(path, InputFile::Hold::Replacing); }),
            tw::words::tr(tw::texts::heldByTintwright));
        EXPECT_NO_THROW(InputFile::open(path));
    }
    {
        const auto patch = fixtures::OtherCommand::replacing(path);
        ASSERT_TRUE(patch.took());
        const std::string why = "Unable to open file \"" + path
            + "\"\r\n\r\nAnother Tintwright Command Is Patching Or Restoring It (tintwright-cli patch, process "
            + std::to_string(patch.pid()) + ")\r\n\r\nTry Again When It Has Finished";
        EXPECT_EQ(errorOf([&] { InputFile::open(path); }), why);
        EXPECT_EQ(errorOf([&] { InputFile::open(path, InputFile::Hold::Replacing); }), why);
    }

    const int stranger = ::open(path.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(stranger, LOCK_EX | LOCK_NB), 0);
    EXPECT_NO_THROW(InputFile::open(path, InputFile::Hold::Replacing));
    ::close(stranger);
}

// A file system that takes no lock (ENOLCK, where a network file system has
// no lock manager) lets a command go ahead unlocked instead of refusing it.
TEST(InputFile, OpensWhereNoLockCanBeTaken)
{
    fixtures::TempDir dir;
    const std::string path = dir.write("f", Bytes { 1 });
    const auto window = fixtures::OtherCommand::loading(path);
    tw::faults::failNth(tw::faults::Op::Lock, 1);
    EXPECT_NO_THROW(InputFile::open(path, InputFile::Hold::Replacing));
    tw::faults::disarm();
}

TEST(StagedFile, AppearsOnlyWhenCommitted)
{
    fixtures::TempDir dir;
    {
        StagedFile f = StagedFile::create("out.bin", 0600);
        f.write(Bytes { 9, 9 });
        EXPECT_FALSE(fixtures::exists("out.bin"));
    } // dropped: nothing stays behind
    EXPECT_TRUE(fixtures::listFolder(dir.path()).empty());

    StagedFile f = StagedFile::create("out.bin", 0600);
    f.write(Bytes { 7, 8 });
    f.commit();
    EXPECT_EQ(fixtures::readFile("out.bin"), (Bytes { 7, 8 }));
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "out.bin" });
}

// A placing the file system or the caller's terms refuse says why, with the
// system's number, and leaves the file staged for another name; a refused
// fault is a failed call too.
TEST(StagedFile, ARefusedPlacingReturnsItsReasonAndKeepsTheFile)
{
    fixtures::TempDir dir;
    dir.write("taken.bin", Bytes { 1 });
    StagedFile f = StagedFile::create("out.bin", 0600);
    f.write(Bytes { 4, 2 });
    const std::optional<Error> taken = f.place("taken.bin", false);
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->kind(), Error::Kind::CannotCreate);
    EXPECT_EQ(taken->path(), "taken.bin");
    EXPECT_EQ(taken->errorNumber(), EEXIST);
    EXPECT_EQ(fixtures::readFile("taken.bin"), (Bytes { 1 }));

    faults::failNth(faults::Op::Rename, 1);
    const std::optional<Error> fault = f.placeAs("free.bin", StagedFile::Taking::FreeName);
    faults::disarm();
    ASSERT_TRUE(fault.has_value());
    EXPECT_EQ(fault->path(), "free.bin");
    EXPECT_NE(fault->errorNumber(), 0);
    EXPECT_FALSE(fixtures::exists("free.bin"));

    EXPECT_FALSE(f.place("free.bin", false).has_value());
    f.settle();
    EXPECT_EQ(fixtures::readFile("free.bin"), (Bytes { 4, 2 }));
}

TEST(StagedFile, ReplacesAPlantedLinkWithoutFollowingIt)
{
    fixtures::TempDir dir;
    dir.write("victim", Bytes { 1, 2, 3 });
    ASSERT_EQ(::symlink("victim", "out.bin"), 0);
    StagedFile f = StagedFile::create("out.bin", 0600);
    f.write(Bytes { 5 });
    f.commit();
    EXPECT_EQ(fixtures::readFile("victim"), (Bytes { 1, 2, 3 }));
    EXPECT_EQ(fixtures::readFile("out.bin"), (Bytes { 5 }));
    struct stat st {
    };
    ::lstat("out.bin", &st);
    EXPECT_TRUE(S_ISREG(st.st_mode));
}

TEST(StagedFile, CopiesFromAnInputFile)
{
    fixtures::TempDir dir;
    Bytes big(3 * 1024 * 1024 + 17);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = fixtures::patternByte(i);
    const InputFile source = InputFile::open(dir.write("src", big));
    StagedFile f = StagedFile::create("dst", 0600);
    f.copyFrom(source, 5, int64_t(big.size()) - 10);
    f.commit();
    EXPECT_EQ(fixtures::readFile("dst"), Bytes(big.begin() + 5, big.end() - 5));

    StagedFile past = StagedFile::create("past", 0600);
    EXPECT_EQ(errorOf([&] { past.copyFrom(source, int64_t(big.size()) - 4, 8); }), "Stream read error");
}

// A copy of more than one 64 MiB step, appended after bytes already
// written, lands whole where it belongs while its writeback goes ahead.
TEST(StagedFile, ACopyOfSeveralStepsLandsAfterWhatWasWritten)
{
    fixtures::TempDir dir;
    Bytes big((size_t(130) << 20) + 5);
    for (size_t i = 0; i < big.size(); i += 4096)
        big[i] = fixtures::patternByte(i / 4096);
    big.back() = 0x5A;
    const InputFile source = InputFile::open(dir.write("src", big));
    StagedFile f = StagedFile::create("dst", 0600);
    f.write(Bytes { 1, 2, 3 });
    f.copyFrom(source, 1, int64_t(big.size()) - 1);
    f.write(Bytes { 4 });
    f.commit();
    Bytes expected { 1, 2, 3 };
    expected.insert(expected.end(), big.begin() + 1, big.end());
    expected.push_back(4);
    EXPECT_TRUE(fixtures::readFile("dst") == expected);
}

// The exchange looks at what came out: a file renamed onto the name a moment
// before is put back and kept, the staged file goes, nothing else is left.
TEST(StagedFile, ReplaceSwapsBackWhatItDidNotExpect)
{
    fixtures::TempDir dir;
    const std::string target = dir.write("phone.smg", Bytes { 1, 2, 3 });
    const FileIdentity old = *identityAt(target);
    dir.write("other.smg", Bytes { 7, 7 });
    ASSERT_EQ(::rename("other.smg", target.c_str()), 0); // renamed onto the name

    StagedFile staged = StagedFile::create(target, 0600);
    staged.write(Bytes { 5, 5, 5 });
    EXPECT_EQ(staged.replace(target, old), StagedFile::Swap::Mismatch);
    EXPECT_EQ(fixtures::readFile(target), (Bytes { 7, 7 }));

    StagedFile again = StagedFile::create(target, 0600);
    again.write(Bytes { 5, 5, 5 });
    EXPECT_EQ(again.replace(target, *identityAt(target)), StagedFile::Swap::Done);
    EXPECT_EQ(fixtures::readFile(target), (Bytes { 5, 5, 5 }));
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "phone.smg" });
}

// A whole copy (a clone where the file system can) is bytes of its own: a
// later write to the source leaves it as it was.
TEST(StagedFile, WholeCopyIsIndependentOfItsSource)
{
    fixtures::TempDir dir;
    Bytes big(2 * 1024 * 1024 + 5);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = fixtures::patternByte(i);
    const std::string path = dir.write("src", big);
    {
        const InputFile source = InputFile::open(path);
        StagedFile copy = StagedFile::create("copy", 0600);
        copy.copyWholeOf(source);
        copy.commit();
    }
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_EQ(::pwrite(fd, "zz", 2, 4096), 2);
    ::close(fd);
    EXPECT_EQ(fixtures::readFile("copy"), big);
}

// A long final name still leaves room for staging: staging names are short.
TEST(StagedFile, LongFinalNamesCanBeStaged)
{
    fixtures::TempDir dir;
    const std::string name(250, 'n');
    StagedFile f = StagedFile::create(name, 0600);
    f.write(Bytes { 1 });
    f.commit();
    dir.write(name, Bytes { 2 }); // now the name is taken: the rename road
    StagedFile g = StagedFile::create(name, 0600);
    g.write(Bytes { 3 });
    g.commit();
    EXPECT_EQ(fixtures::readFile(name), (Bytes { 3 }));
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { name });
}

TEST(FileNames, ExtensionIsReplacedInTheLastComponentOnly)
{
    EXPECT_EQ(withExtension("/a/phone.smg", ".Bak"), "/a/phone.Bak");
    EXPECT_EQ(withExtension("/a/phone", ".tmp"), "/a/phone.tmp");
    // The dot belongs to the folder; cutting at the last dot of the whole path would give /a.tmp.
    EXPECT_EQ(withExtension("/a.b/phone", ".tmp"), "/a.b/phone.tmp");
    EXPECT_EQ(withExtension("/a/phone.v2.smg", ".Bak"), "/a/phone.v2.Bak");
    EXPECT_EQ(folderOf("/a/b.smg"), "/a");
    EXPECT_EQ(folderOf("b.smg"), ".");
    EXPECT_EQ(folderOf("/b.smg"), "/");
}

} // namespace
