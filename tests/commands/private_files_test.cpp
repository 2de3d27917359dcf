// Nobody the firmware file keeps out may read what the commands make of it,
// not even for a moment while they run: every file a command creates has
// its final permission bits from the open() that makes it.
#include "commands/commands.h"
#include "commands/extract.h"
#include "commands/restore.h"
#include "fileio/faults.h"
#include "support/builders.h"
#include "support/commands_on_files.h"
#include "support/temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using namespace tw::commands;
using fixtures::Bytes;
using fixtures::createFpa;
using fixtures::extractStyles;
using fixtures::patchCg15;
namespace fs = std::filesystem;

namespace
{

// The umask for one test, the process's own again afterwards.
class Umask
{
public:
    explicit Umask(mode_t mask)
        : previous_(::umask(mask))
    {
    }
    ~Umask() { ::umask(previous_); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t previous_;
};

mode_t permissionsAt(const std::string& path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : mode_t(07777);
}

enum class Command { Patch, Restore, Fpa, Extract };

const char* nameOf(Command command)
{
    switch (command) {
    case Command::Patch:
        return "patch";
    case Command::Restore:
        return "restore";
    case Command::Fpa:
        return "fpa";
    case Command::Extract:
        return "extract";
    }
    return "";
}

PatchRequest patchOf(const std::string& cg15)
{
    PatchRequest r;
    r.cg15 = cg15;
    r.slots[0] = "a.sch";
    r.multiFont = true;
    r.multiFontFile = "MultiFontInfo.Data";
    return r;
}

// The files every command starts from, each at `mode`: for restore a
// patched firmware and the ".Bak" of the unpatched one; else the firmware,
// a style, the MultiFont file and earlier outputs that the command
// replaces.
void lay(const fixtures::TempDir& d, Command command, mode_t mode)
{
    const Bytes firmware = fixtures::cg15(); // styles named Moto, Silver, ... by default
    Bytes patched = firmware;
    patched[1100] ^= 0xFF; // a style byte
    d.write("fw.smg", command == Command::Restore ? patched : firmware);
    d.write("a.sch", fixtures::spColour("Sunset", 0x42));
    d.write("MultiFontInfo.Data", fixtures::multiFont());
    d.write("fw.Bak", command == Command::Restore ? firmware : Bytes(9, 9));
    d.write("Moto.sch", Bytes(304, 0x5E));
    d.write("ColourStyle+Multifont.fpa", Bytes(5, 'x'));
    for (const std::string& name : fixtures::listFolder(d.path()))
        ::chmod(name.c_str(), mode);
}

void run(Command command)
{
    switch (command) {
    case Command::Patch:
        patchCg15(patchOf("fw.smg"));
        return;
    case Command::Restore:
        restoreCg15({ "fw.smg", {} });
        return;
    case Command::Fpa:
        createFpa(patchOf("fw.smg"));
        return;
    case Command::Extract: {
        ExtractRequest r;
        r.cg15 = "fw.smg";
        r.force = true; // the earlier Moto.sch is replaced
        extractStyles(r);
        return;
    }
    }
}

// Each file in `folder` by its name, and each file this process holds open
// there (an anonymous one has no name in the folder), with its permission
// bits.
std::vector<std::pair<std::string, mode_t>> filesOf(const std::string& folder)
{
    std::vector<std::pair<std::string, mode_t>> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_regular_file() && !entry.is_symlink())
            files.emplace_back(entry.path().filename().string(), permissionsAt(entry.path().string()));
    }
    const std::string within = fs::canonical(folder).string() + "/";
    std::error_code none;
    for (const auto& fd : fs::directory_iterator("/proc/self/fd", none)) {
        const std::string target = fs::read_symlink(fd.path(), none).string();
        const mode_t mode = permissionsAt(fd.path().string());
        if (target.rfind(within, 0) == 0 && mode != 07777)
            files.emplace_back("open: " + target, mode);
    }
    return files;
}

// No file in `folder`, named or open, has bits beyond `allowed`.
void expectNoWiderThan(const std::string& folder, mode_t allowed)
{
    for (const auto& [name, mode] : filesOf(folder))
        EXPECT_EQ(mode & ~allowed, 0u) << name << " is " << std::oct << mode;
}

enum class Where { TempFolder, Tmpfs, Fuse };

// A file system to run on: the temporary folder's own, a fresh tmpfs, or a
// FUSE view (bindfs) of a fresh folder. TMPDIR points there while it lives.
class FileSystem
{
public:
    explicit FileSystem(Where where)
        : where_(where)
    {
        if (where == Where::TempFolder) {
            ready_ = true;
            return;
        }
        mountPoint_ = freshFolder();
        if (where == Where::Tmpfs) {
            ready_ = ::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, "size=64m") == 0;
        } else {
            source_ = freshFolder();
            ready_ = std::system(("bindfs '" + source_ + "' '" + mountPoint_ + "' 2>/dev/null").c_str()) == 0;
        }
        if (!ready_)
            return;
        if (const char* was = std::getenv("TMPDIR"))
            previousTmpdir_ = was;
        ::setenv("TMPDIR", mountPoint_.c_str(), 1);
    }
    ~FileSystem()
    {
        if (ready_ && where_ != Where::TempFolder) {
            if (previousTmpdir_)
                ::setenv("TMPDIR", previousTmpdir_->c_str(), 1);
            else
                ::unsetenv("TMPDIR");
            if (where_ == Where::Tmpfs)
                ::umount(mountPoint_.c_str());
            else
                (void)std::system(("fusermount -u '" + mountPoint_ + "'").c_str());
        }
        std::error_code ignored;
        if (!mountPoint_.empty())
            fs::remove(mountPoint_, ignored);
        if (!source_.empty())
            fs::remove_all(source_, ignored);
    }
    FileSystem(const FileSystem&) = delete;
    FileSystem& operator=(const FileSystem&) = delete;
    bool ready() const { return ready_; }

private:
    static std::string freshFolder()
    {
        std::string pattern = (fs::temp_directory_path() / "tintwright-mount-XXXXXX").string();
        return ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    Where where_;
    bool ready_ = false;
    std::string mountPoint_;
    std::string source_;
    std::optional<std::string> previousTmpdir_;
};

class PrivateFromTheFirstByte : public testing::TestWithParam<Where>
{
};

// The firmware at 0600, umask 022: at every create, write, sync and rename
// of each command, and after it, no file it made is open to others; the
// FPA script, made of the user's style files, follows the umask.
TEST_P(PrivateFromTheFirstByte, NoFileIsOpenToOthersAtAnyStepOfAnyCommand)
{
    const FileSystem fileSystem(GetParam());
    if (!fileSystem.ready())
        GTEST_SKIP() << "this file system cannot be mounted here";
    const Umask umask(022);
    using faults::Op;
    for (Command command : { Command::Patch, Command::Restore, Command::Fpa, Command::Extract }) {
        // The inputs are 0600 too: whatever a command made may be no wider.
        const mode_t allowed = command == Command::Fpa ? 0644 : 0600;
        std::vector<std::pair<Op, int>> steps;
        {
            fixtures::TempDir probe;
            lay(probe, command, 0600);
            faults::disarm();
            run(command);
            for (Op op : { Op::Create, Op::Write, Op::Flush, Op::Rename, Op::Replace }) {
                for (int n = 1; n <= faults::count(op); ++n)
                    steps.emplace_back(op, n);
            }
        }
        for (const auto& [op, n] : steps) {
            SCOPED_TRACE(testing::Message() << nameOf(command) << ", op " << int(op) << " #" << n);
            fixtures::TempDir dir;
            lay(dir, command, 0600);
            bool looked = false;
            faults::actAt(op, n, [&] {
                looked = true;
                expectNoWiderThan(dir.path(), allowed);
            });
            run(command);
            faults::disarm();
            EXPECT_TRUE(looked);
            expectNoWiderThan(dir.path(), allowed);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(On, PrivateFromTheFirstByte, testing::Values(Where::TempFolder, Where::Tmpfs, Where::Fuse),
    [](const testing::TestParamInfo<Where>& testCase) {
        switch (testCase.param) {
        case Where::TempFolder:
            return "TempFolder";
        case Where::Tmpfs:
            return "Tmpfs";
        case Where::Fuse:
            return "Fuse";
        }
        return "";
    });

// The final permission bits of what each command writes: a copy of the
// firmware's bytes has the firmware's group and other read bits at most and
// its owner's read and write, the umask narrowing it further; the file of
// the patched bytes (the firmware replaced, or the ".tmp" beside a
// read-only one) has the firmware's own bits; the FPA script follows the
// umask.
TEST(PrivateFiles, EachOutputHasTheFirmwaresReadersAtMost)
{
    const struct {
        mode_t firmware, umask, copy, script;
    } cases[] = {
        { 0600, 022, 0600, 0644 }, // the owner's only
        { 0640, 022, 0640, 0644 }, // the group reads it
        { 0644, 022, 0644, 0644 }, // everyone reads it
        { 0640, 077, 0600, 0600 }, // the umask is narrower
        { 0660, 002, 0640, 0664 }, // nobody else writes a copy
        { 0440, 022, 0640, 0644 }, // read-only: the owner may still replace a copy
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::oct << "firmware " << c.firmware << ", umask " << c.umask);
        const Umask umask(c.umask);
        fixtures::TempDir dir;
        // Folders that let everyone through: the copy in "out" is then held
        // to the firmware's own bits (what the folders keep out is tested
        // in cli_copy_readers_test.cpp).
        ::chmod(dir.path().c_str(), 0755);
        lay(dir, Command::Patch, 0600);
        ::chmod("fw.smg", c.firmware);
        createFpa(patchOf("fw.smg"));
        EXPECT_EQ(permissionsAt("ColourStyle+Multifont.fpa"), c.script);
        fs::create_directory("out");
        ExtractRequest extract;
        extract.cg15 = "fw.smg";
        extract.folder = "out";
        extractStyles(extract);
        EXPECT_EQ(permissionsAt("out/Moto.sch"), c.copy);
        run(Command::Patch);
        EXPECT_EQ(permissionsAt("fw.smg"), c.firmware);
        if (!(c.firmware & S_IWUSR)) {
            EXPECT_EQ(permissionsAt("fw.tmp"), c.firmware);
        }
        EXPECT_EQ(permissionsAt("fw.Bak"), c.copy);
        EXPECT_EQ(permissionsAt("Moto.sch"), c.copy); // the style backup
    }
}

} // namespace
