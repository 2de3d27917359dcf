// What other programs do to the CG15 file while it is being patched: each
// acts as a separate process, at three moments of the patch, and the patch
// must never put anything but the patch of the loaded bytes in its place.
#include "core/in_place_fixture.h"
#include "fileio/error.h"
#include "fileio/faults.h"
#include "support/error_text.h"
#include "support/other_command.h"
#include "texts/texts.h"

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace tw;
using namespace inplace;

namespace
{

// Runs `act` in a child process, as another program would. Waits for it a
// moment only: the kernel may hold it back (a lease of the patch) until the
// patch lets go, and the patch must not wait for it.
class OtherProgram
{
public:
    explicit OtherProgram(const std::function<int()>& act)
    {
        pid_ = ::fork();
        if (pid_ == 0)
            ::_exit(act());
        for (int i = 0; i < 40 && !finished(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The program's exit status, once it has ended.
    int status()
    {
        if (!done_) {
            int raw = 0;
            ::waitpid(pid_, &raw, 0);
            status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
            done_ = true;
        }
        return status_;
    }
    ~OtherProgram() { status(); }

private:
    bool finished()
    {
        int raw = 0;
        if (::waitpid(pid_, &raw, WNOHANG) != pid_)
            return false;
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        done_ = true;
        return true;
    }
    pid_t pid_ = -1;
    int status_ = -1;
    bool done_ = false;
};

enum class Moment { BetweenLoadAndPatch, DuringThePass, JustBeforeReplacing };
const char* nameOf(Moment m)
{
    switch (m) {
    case Moment::BetweenLoadAndPatch:
        return "between load and patch";
    case Moment::DuringThePass:
        return "during the pass";
    case Moment::JustBeforeReplacing:
        return "just before replacing";
    }
    return "";
}

// What the other program does, and what the CG15 name must hold afterwards.
struct Attack {
    const char* name;
    // Runs in the child; 0 when it did what it meant to.
    std::function<int(const Fixture&)> act;
    // The bytes the name holds afterwards, given the original bytes, those of
    // the other file and those of the patch.
    std::function<Bytes(const Bytes& original, const Bytes& other, const Bytes& patched)> after;
    bool patchLands; // the patch itself goes through (and the other program's attempt fails)
};

Bytes otherCg15()
{
    fixtures::Cg15Shape shape;
    shape.firmwareName = "other_fw";
    shape.names[0] = "Other";
    return fixtures::cg15(shape);
}

const Attack attacks[] = {
    { "another file renamed over the name",
        [](const Fixture& fx) {
            const std::string staged = fx.dir.file("other.smg");
            return fixtures::exists(staged) && ::rename(staged.c_str(), fx.path.c_str()) == 0 ? 0 : 1;
        },
        [](const Bytes&, const Bytes& other, const Bytes&) { return other; }, false },
    { "a write in place that puts the modification time back",
        [](const Fixture& fx) {
            const int fd = ::open(fx.path.c_str(), O_WRONLY);
            struct stat st {
            };
            if (fd < 0 || ::fstat(fd, &st) != 0 || ::pwrite(fd, "EDIT", 4, 2000) != 4)
                return 1;
            const timespec times[2] = { st.st_atim, st.st_mtim };
            return ::futimens(fd, times) == 0 && ::close(fd) == 0 ? 0 : 1;
        },
        [](const Bytes& original, const Bytes&, const Bytes&) {
            Bytes b = original;
            std::copy_n("EDIT", 4, b.begin() + 2000);
            return b;
        },
        false },
    { "a truncation", [](const Fixture& fx) { return ::truncate(fx.path.c_str(), 2048) == 0 ? 0 : 1; },
        [](const Bytes& original, const Bytes&, const Bytes&) {
            return Bytes(original.begin(), original.begin() + 2048);
        },
        false },
    { "a second patch of the same file",
        [](const Fixture& fx) {
            try {
                const InputFile file = InputFile::open(fx.path);
                patch::PlanInputs in;
                in.offsets = cg15::readContents(file).offsets;
                in.slots[5] = slotWith("Second", 0x66);
                patch::patchInPlace(requestFor(file, fx.path, in, false));
                return 0;
            } catch (const Error&) {
                return 1; // refused or could not open it: the first patch holds it
            }
        },
        [](const Bytes&, const Bytes&, const Bytes& patched) { return patched; }, true },
};

TEST(OtherPrograms, NeverGetTheirFileReplacedOrLoseAPatchSilently)
{
    for (const Attack& attack : attacks) {
        for (const Moment moment :
            { Moment::BetweenLoadAndPatch, Moment::DuringThePass, Moment::JustBeforeReplacing }) {
            SCOPED_TRACE(testing::Message() << attack.name << ", " << nameOf(moment));
            Fixture fx;
            fx.in.slots[0] = slotWith("Mine", 0x11);
            const Bytes patched
                = expectedPatch(fx.original, fx.shape, { { 1, slotWith("Mine", 0x11) } }, true, nullptr, false);
            const Bytes other = otherCg15();
            fx.dir.write("other.smg", other);
            const Bytes expected = attack.after(fx.original, other, patched);
            auto request = fx.request(true);

            std::optional<OtherProgram> program;
            const auto start = [&] { program.emplace([&] { return attack.act(fx); }); };
            if (moment == Moment::BetweenLoadAndPatch)
                start();
            else if (moment == Moment::DuringThePass)
                faults::actAt(faults::Op::Write, 2, start);
            else
                faults::actAt(faults::Op::Replace, 1, start);

            std::string refusal;
            try {
                EXPECT_EQ(patch::patchInPlace(request).outcome, tw::Replacement::Ending::Done);
            } catch (const Error& e) {
                refusal = fixtures::windowText(e);
            }
            faults::disarm();
            ASSERT_TRUE(program.has_value());
            const int status = program->status();

            if (attack.patchLands) {
                EXPECT_EQ(refusal, "");
                EXPECT_NE(status, 0) << "both patches reported success";
            } else {
                EXPECT_EQ(refusal, tw::words::tr(texts::fileChanged));
                EXPECT_EQ(status, 0);
            }
            EXPECT_EQ(fixtures::readFile(fx.path), expected);
            if (fixtures::exists(fx.dir.file("phone.Bak"))) {
                EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), fx.original);
            }
            for (const std::string& name : fixtures::listFolder(fx.dir.path()))
                EXPECT_TRUE(name == "phone.smg" || name == "phone.Bak" || name == "other.smg") << name;
        }
    }
}

// A program that had the old file open before the patch (an editor, one
// that waited for the lock) and writes to it afterwards writes into the old
// file only: the ".Bak" is bytes of its own.
TEST(OtherPrograms, HoldingTheOldFileOpenCannotChangeTheBackup)
{
    Fixture fx;
    const int held = ::open(fx.path.c_str(), O_RDONLY);
    ASSERT_GE(held, 0);
    fx.in.slots[0] = slotWith("Mine", 0x11);
    ASSERT_EQ(patch::patchInPlace(fx.request(true)).outcome, tw::Replacement::Ending::Done);

    // The same old file, now opened for writing through the open handle.
    const int writer = ::open(("/proc/self/fd/" + std::to_string(held)).c_str(), O_WRONLY);
    ASSERT_GE(writer, 0);
    const Bytes scribble(fx.original.size(), 0xEE);
    ASSERT_EQ(::pwrite(writer, scribble.data(), scribble.size(), 0), ssize_t(scribble.size()));
    ::close(writer);
    ::close(held);

    EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), fx.original);
    EXPECT_EQ(fixtures::readFile(fx.path),
        expectedPatch(fx.original, fx.shape, { { 1, slotWith("Mine", 0x11) } }, true, nullptr, false));
}

// A program that has the file open for writing when the patch starts, or a
// window that has it loaded: the patch is refused with its own message.
TEST(OtherPrograms, AFileHeldElsewhereIsNotPatched)
{
    {
        Fixture fx;
        fx.in.slots[0] = slotWith("Mine", 0x11);
        const auto otherWindow = fixtures::OtherCommand::loading(fx.path);
        try {
            patch::patchInPlace(fx.request(true));
            ADD_FAILURE() << "patched";
        } catch (const Error& e) {
            EXPECT_EQ(fixtures::windowText(e), tw::words::tr(texts::heldByTintwright));
        }
        EXPECT_EQ(fixtures::listFolder(fx.dir.path()), std::vector<std::string> { "phone.smg" });
    }
    {
        Fixture fx;
        fx.in.slots[0] = slotWith("Mine", 0x11);
        // Open for writing in another process, where only a lease can see it.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t writer = ::fork();
        if (writer == 0) {
            const int fd = ::open(fx.path.c_str(), O_WRONLY);
            char c = fd >= 0 ? 'y' : 'n';
            (void)::write(ready[1], &c, 1);
            ::pause();
            ::_exit(0);
        }
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        std::string refusal;
        try {
            patch::patchInPlace(fx.request(true));
        } catch (const Error& e) {
            refusal = fixtures::windowText(e);
        }
        ::kill(writer, SIGKILL);
        ::waitpid(writer, nullptr, 0);
        ::close(ready[0]);
        ::close(ready[1]);
        struct stat st {
        };
        ::stat(fx.path.c_str(), &st);
        if (refusal.empty() && st.st_uid != ::geteuid() && ::geteuid() != 0)
            GTEST_SKIP() << "no lease for a file of another owner: the open writer cannot be seen";
        EXPECT_EQ(refusal, tw::words::tr(texts::fileInUse));
        EXPECT_EQ(fixtures::readFile(fx.path), fx.original);
    }
}

} // namespace
