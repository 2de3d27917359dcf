#include "cg15/layout.h"
#include "commands/failure.h"
#include "commands/failure_of.h"
#include "fileio/error.h"
#include "fileio/file.h"
#include "patch/patch_errors.h"
#include "spcolour/spcolour.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>

using namespace tw;

namespace
{

// The error `step` raises, kept whole.
std::optional<Error> errorRaisedBy(const std::function<void()>& step)
{
    try {
        step();
    } catch (const Error& e) {
        return e;
    }
    // Empty means the step finished without an error, which the caller has to check before it
    // reads a field.
    return std::nullopt;
}

// Each failure of the file layer and of number conversion says what kind
// it is, which file and which error number; the table words it with the
// standard text.
TEST(Errors, CarryKindFileAndErrorNumber)
{
    fixtures::TempDir dir;
    dir.write("short.bin", fixtures::Bytes(10, 1));
    dir.write("kept.bin", fixtures::Bytes(10, 2));
    ::mkdir("folder", 0755);
    ::mkfifo("pipe", 0644);
    const FileIdentity kept = *identityAt("kept.bin");
    struct Case {
        const char* name;
        std::function<void()> step;
        Error::Kind kind;
        std::string path;
        int errorNumber;
        std::string what;
    } cases[] = {
        { "missing", [] { InputFile::open("missing.smg"); }, Error::Kind::CannotOpen, "missing.smg", ENOENT,
            "Unable to open file \"missing.smg\"" },
        { "folder", [] { InputFile::open("folder"); }, Error::Kind::CannotOpen, "folder", EISDIR,
            "Unable to open file \"folder\"" },
        // No call failed: the file is just not a regular one.
        { "pipe", [] { InputFile::open("pipe"); }, Error::Kind::CannotOpen, "pipe", 0, "Unable to open file \"pipe\"" },
        { "read past the end",
            [] {
                std::array<uint8_t, 4> four {};
                InputFile::open("short.bin").readAt(8, four);
            },
            Error::Kind::EndsEarly, "short.bin", 0, "Stream read error" },
        { "create in a missing folder", [] { StagedFile::create("nowhere/out.bin", 0600); }, Error::Kind::CannotCreate,
            "nowhere/out.bin", ENOENT, "Unable to create file \"nowhere/out.bin\"" },
        { "output over a folder", [] { checkOutputName("folder"); }, Error::Kind::CannotCreate, "folder", EISDIR,
            "Unable to create file \"folder\"" },
        { "output over an input", [&] { checkOutputName("kept.bin", &kept); }, Error::Kind::OutputIsInput, "kept.bin",
            0, "Unable to create file \"kept.bin\"" },
        { "style backup name with a folder", [] { spcolour::styleBackupFileName(cg15::textFieldOf("a/b")); },
            Error::Kind::CannotCreate, "a/b.sch", EINVAL, "Unable to create file \"a/b.sch\"" },
        { "pointer below its base",
            [] {
                cg15::decodePointer(0x10, { 0x0F, 0x12, 0x34 });
            },
            Error::Kind::InvalidInteger, "", 0, "\"$FFFFFFFF1234\" is an invalid integer" },
    };
    for (const Case& c : cases) {
        const std::optional<Error> e = errorRaisedBy(c.step);
        ASSERT_TRUE(e.has_value()) << c.name;
        EXPECT_EQ(e->kind(), c.kind) << c.name;
        EXPECT_EQ(e->path(), c.path) << c.name;
        EXPECT_EQ(e->errorNumber(), c.errorNumber) << c.name;
        EXPECT_EQ(fixtures::windowText(*e), c.what) << c.name;
    }
}

// Sets errno when it goes, as a clean-up call would while an error unwinds.
struct ChangesErrno {
    int value;
    ~ChangesErrno() { errno = value; }
};

// The reason told is the failed call's, whatever a clean-up or an earlier
// call left in errno.
TEST(Errors, TheReasonIsTheFailedCallsWhateverRunsBeforeOrAfter)
{
    fixtures::TempDir dir;
    dir.write("short.bin", fixtures::Bytes(10, 1));
    struct Case {
        const char* name;
        std::function<void()> step;
        Error::Kind kind;
        int errorNumber;
        std::string line;
    } cases[] = {
        { "a clean-up after a failed open",
            [] {
                const ChangesErrno cleanUp { EPERM };
                InputFile::open("missing.smg");
            },
            Error::Kind::CannotOpen, ENOENT, "missing.smg: cannot open: No such file or directory" },
        { "a failed call before a short read",
            [] {
                const InputFile file = InputFile::open("short.bin");
                errno = EACCES;
                std::array<uint8_t, 20> twenty {};
                file.readAt(0, twenty);
            },
            Error::Kind::EndsEarly, 0, "short.bin: file ends too early" },
        { "a clean-up after a failed create",
            [] {
                const ChangesErrno cleanUp { EEXIST };
                StagedFile::create("nowhere/out.bin", 0600);
            },
            Error::Kind::CannotCreate, ENOENT, "nowhere/out.bin: cannot create: No such file or directory" },
    };
    for (const Case& c : cases) {
        const commands::Failure f = fixtures::failureOf([&] { commands::onFile("step", c.step); });
        EXPECT_EQ(f.kind(), c.kind) << c.name;
        EXPECT_EQ(f.errorNumber(), c.errorNumber) << c.name;
        EXPECT_EQ(commands::describe(f).line(), c.line) << c.name;
    }
}

// A refusal keeps its reason and its file through the command's Failure,
// which the table then words.
TEST(Errors, ARefusalKeepsItsReason)
{
    const Error refusal = patch::errors::backupChanged("fw.Bak");
    const commands::Failure f = commands::failureOf(refusal, "fw.smg", commands::Step::Restoring);
    EXPECT_EQ(f.kind(), Error::Kind::Declined);
    EXPECT_EQ(f.reason<patch::PatchReason>(), patch::PatchReason::BackupChanged);
    // A reason of one layer is none of another's.
    EXPECT_FALSE(f.reason<FileReason>().has_value());
    EXPECT_FALSE(Error::cannotOpen("fw.smg", ENOENT).hasReason());
    EXPECT_EQ(f.path(), "fw.Bak");
    EXPECT_EQ(f.stepFile().bytes, "fw.smg");
    EXPECT_EQ(commands::describe(f).line(), "fw.Bak: it changed while it was being restored; nothing was restored");
}

} // namespace
