// An undo script copies its script's text once more, after the script was
// read and checked: a script rewritten by another program in between is
// refused as changed, and no undo holds any of what it became.
#include "commands/error_words.h"
#include "commands/registry.h"
#include "fileio/faults.h"
#include "patch/fpa_undo.h"
#include "patch/patch_errors.h"
#include "support/builders.h"
#include "support/commands_on_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using namespace tw::commands;
using fixtures::Bytes;

namespace
{

Bytes bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

const std::string script = "; mine\r\n[Patch_Info]\r\nFirmware=TW_TEST_01\r\nDescription=Blue\r\nApplyTo=CG15\r\n"
                           "[Patch_Code]\r\n408:0A0B\r\nC86:01";

// The script's bytes, each rewrite as another program would leave them.
struct Rewrite {
    const char* name;
    std::function<std::string(std::string)> of;
};
void PrintTo(const Rewrite& r, std::ostream* os)
{
    *os << r.name;
}

std::string replaced(std::string text, const std::string& what, const std::string& with)
{
    text.replace(text.find(what), what.size(), with);
    return text;
}

const Rewrite descriptionRewritten { "DescriptionRewritten",
    [](std::string s) { return replaced(std::move(s), "Blue", "Gold"); } };
const Rewrite commentRewritten { "CommentRewritten",
    [](std::string s) { return replaced(std::move(s), "mine", "ours"); } };
const Rewrite digitsRewritten { "DigitsRewritten",
    [](std::string s) { return replaced(std::move(s), "0A0B", "0A0C"); } };
const Rewrite cutShort { "CutShort", [](std::string s) { return s.substr(0, s.size() - 1); } };
const Rewrite grown { "Grown", [](std::string s) { return s + "\r\n"; } };
const Rewrite sameAgain { "SameBytesAgain", [](std::string s) { return s; } };

// ------------------------------------------------- the undo as it is made

class UndoOfARewrittenScript : public testing::TestWithParam<Rewrite>
{
};

// The text copied again is used only where it is the text read: whatever
// the rewrite, the make ends refused as changed, naming the script.
TEST_P(UndoOfARewrittenScript, IsRefusedAsChanged)
{
    fixtures::TempDir dir;
    const InputFile cg15 = InputFile::open(dir.write("fw.smg", fixtures::cg15()));
    const Bytes read = bytes(script);
    const fpa::Script s = fpa::read(fpa::sourceOf(read), "mine.fpa");
    const Bytes now = bytes(GetParam().of(script));
    try {
        fpa::makeUndo(fpa::sourceOf(now), s, "mine.fpa", cg15, [](std::span<const uint8_t>) {});
        FAIL() << "an undo was made of the rewritten script";
    } catch (const Error& e) {
        EXPECT_EQ(e.reason<tw::patch::PatchReason>(), tw::patch::PatchReason::ScriptChanged);
        EXPECT_EQ(e.path(), "mine.fpa");
    }
}

INSTANTIATE_TEST_SUITE_P(Rewrites, UndoOfARewrittenScript,
    testing::Values(descriptionRewritten, commentRewritten, digitsRewritten, cutShort, grown),
    [](const testing::TestParamInfo<Rewrite>& c) { return std::string(c.param.name); });

// ------------------------------------------- undo-fpa while it is rewritten

// A moment of the command at which another program rewrites the script in
// place (the file layer's hook runs it then).
struct Moment {
    const char* name;
    faults::Op op;
    Rewrite rewrite;
};
void PrintTo(const Moment& m, std::ostream* os)
{
    *os << m.name;
}

class UndoFpaWhileRewritten : public testing::TestWithParam<Moment>
{
protected:
    void TearDown() override { faults::disarm(); }
};

void rewriteInPlace(const std::string& path, const std::string& text)
{
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, text.data(), text.size(), 0), ssize_t(text.size()));
    ASSERT_EQ(::ftruncate(fd, off_t(text.size())), 0);
    ::close(fd);
}

// Nothing is written, and the refusal is the one every command gives a file
// that changed under it.
TEST_P(UndoFpaWhileRewritten, WritesNothingAndIsRefusedAsChanged)
{
    const Moment& m = GetParam();
    fixtures::TempDir dir;
    const Bytes cg15 = fixtures::cg15();
    dir.write("fw.smg", cg15);
    const std::string path = dir.write("mine.fpa", bytes(script));
    // Its times put back, so that a rewrite within the file system's tick
    // of the fixture's own write is still told by them.
    const timespec past[2] { { 1600000000, 0 }, { 1600000000, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), past, 0), 0);
    const std::string rewritten = m.rewrite.of(script);
    faults::actAt(m.op, 1, [&] { rewriteInPlace(path, rewritten); });
    try {
        Session session;
        run(*rowNamed("undo-fpa"), session, { { "script", "mine.fpa" }, { "cg15", "fw.smg" } });
        ADD_FAILURE() << "an undo was written";
    } catch (const Failure& f) {
        EXPECT_EQ(f.reason<tw::patch::PatchReason>(), tw::patch::PatchReason::ScriptChanged);
        EXPECT_EQ(describe(f).line(),
            "mine.fpa: FPA Patch File Has Changed Since It Was Read - Nothing Has Been "
            "Changed - Please Reload File");
    }
    faults::disarm();
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "fw.smg", "mine.fpa" }));
    EXPECT_EQ(fixtures::readFile(dir.file("fw.smg")), cg15);
}

INSTANTIATE_TEST_SUITE_P(Moments, UndoFpaWhileRewritten,
    testing::Values(
        // The undo's file is made with its first bytes: what follows is
        // copied from the rewritten script.
        Moment { "CopyingDescriptionRewritten", faults::Op::Create, descriptionRewritten },
        Moment { "CopyingCommentRewritten", faults::Op::Create, commentRewritten },
        Moment { "CopyingCutShort", faults::Op::Create, cutShort },
        Moment { "CopyingGrown", faults::Op::Create, grown },
        // Copied whole and being synced: only the file's identity tells.
        Moment { "SyncingDescriptionRewritten", faults::Op::Flush, descriptionRewritten },
        Moment { "SyncingSameBytesAgain", faults::Op::Flush, sameAgain }),
    [](const testing::TestParamInfo<Moment>& c) { return std::string(c.param.name); });

// Left alone, the same script gets its undo (what the moments above prove
// refused is the rewrite, not the command).
TEST(UndoFpa, WritesTheUndoOfAScriptLeftAlone)
{
    fixtures::TempDir dir;
    const Bytes cg15 = fixtures::cg15();
    dir.write("fw.smg", cg15);
    dir.write("mine.fpa", bytes(script));
    Session session;
    const Report r = run(*rowNamed("undo-fpa"), session, { { "script", "mine.fpa" }, { "cg15", "fw.smg" } });
    EXPECT_FALSE(r.failed());
    auto hex = [&](size_t at) { return cg15::hex(cg15[at], 2); };
    EXPECT_EQ(fixtures::readFile(dir.file("mine-Undo.fpa")),
        bytes(replaced(replaced(replaced(script, "Blue", "Undo Blue"), "0A0B", hex(0x408) + hex(0x409)), "C86:01",
            "C86:" + hex(0xC86))));
}

// fpa --undo makes its undo of the script it made, never of a file: one
// standing under the script's name, rewritten while the undo is made, leaves
// the undo as it is, and the script placed is the one made.
TEST(FpaWithUndo, UndoesTheScriptItMadeWhateverTheFolderHolds)
{
    fixtures::TempDir dir;
    const Bytes cg15 = fixtures::cg15();
    dir.write("fw.smg", cg15);
    dir.write("a.sch", fixtures::spColour("Alpha", 0x41));
    const std::string standing = dir.write("ColourStyle.fpa", bytes(script));
    PatchRequest r;
    r.cg15 = dir.file("fw.smg");
    r.slots[0] = dir.file("a.sch");
    r.folder = dir.path();
    r.undo = true;
    // The script's staged file is made first, the undo's second.
    bool rewritten = false;
    faults::actAt(faults::Op::Create, 2, [&] {
        rewriteInPlace(standing, descriptionRewritten.of(script));
        rewritten = true;
    });
    const Result written = fixtures::createFpa(r);
    faults::disarm();
    EXPECT_TRUE(rewritten);
    ASSERT_EQ(written.written.size(), 2U);
    const Bytes made = fixtures::readFile(dir.file("ColourStyle.fpa"));
    EXPECT_NE(made, bytes(script));
    const InputFile original = InputFile::open(dir.file("fw.smg"));
    Bytes expected;
    fpa::makeUndo(fpa::sourceOf(made), fpa::read(fpa::sourceOf(made), "ColourStyle.fpa"), "ColourStyle.fpa", original,
        [&](std::span<const uint8_t> b) { expected.insert(expected.end(), b.begin(), b.end()); });
    EXPECT_EQ(fixtures::readFile(dir.file("ColourStyle-Undo.fpa")), expected);
}

} // namespace
