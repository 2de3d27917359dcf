#include "checksum/checksum.h"
#include "commands/commands.h"
#include "commands/failure_of.h"
#include "commands/file_sums.h"
#include "support/commands_on_files.h"
#include "support/error_text.h"
#include "support/temp_dir.h"
#include "texts/texts.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace tw;
using namespace tw::commands;
using fixtures::createFpa;
using fixtures::patchCg15;
using fixtures::planPatch;

using fixtures::failureOf;

namespace
{

// Slots are numbered from 1 here and stored from 0: { 5, "a.sch" } fills r.slots[4]. A number
// below 1 would wrap to a huge index through size_t.
commands::PatchRequest requestWith(std::initializer_list<std::pair<int, std::string>> slots)
{
    commands::PatchRequest r;
    r.cg15 = "fw.smg";
    for (const auto& [k, path] : slots)
        r.slots[size_t(k - 1)] = path;
    return r;
}

// Keeps the order of r.written, so a comparison also fixes the order in which files are reported.
std::vector<std::pair<FileRole, std::string>> rolesAndNames(const Result& r)
{
    std::vector<std::pair<FileRole, std::string>> out;
    for (const WrittenFile& f : r.written)
        out.emplace_back(f.role, f.name.bytes);
    return out;
}

TEST(Names, BytesKeptTextShown)
{
    struct Case {
        std::string bytes;
        std::string latin1Text;
        std::string fileText;
        std::string hex;
    } cases[] = {
        { "Moto", "Moto", "Moto", "4D6F746F" },
        { "Caf\xE9", "Caf\xC3\xA9", "Caf\xC3\xA9", "436166E9" }, // Latin-1 file name: shown as Latin-1
        { "Caf\xC3\xA9", "Caf\xC3\x83\xC2\xA9", "Caf\xC3\xA9", "436166C3A9" }, // UTF-8 file name: as it is
        { std::string("a\nb\x1B\x9B", 5), "a?b??", "a?b??", "610A621B9B" }, // control bytes, C1 too
        { "a\xC2\x9B\xC3\xA9", "a\xC3\x82?\xC3\x83\xC2\xA9", "a?\xC3\xA9", "61C29BC3A9" }, // UTF-8 with a C1 control
        { "", "", "", "" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(latin1Name(c.bytes).text, c.latin1Text) << c.hex;
        EXPECT_EQ(pathName(c.bytes).text, c.fileText) << c.hex;
        EXPECT_EQ(pathName(c.bytes).bytes, c.bytes);
        EXPECT_EQ(hexOf(c.bytes), c.hex);
    }
}

TEST(Loading, OutcomesOfTheLoadCommands)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape upper;
    upper.marker = "DRM";
    dir.write("fw.smg", fixtures::cg15());
    dir.write("upper.smg", fixtures::cg15(upper));
    dir.write("a.sch", fixtures::spColour("Alpha"));
    dir.write("lower.sch", fixtures::spColour("Alpha", 0, 304, "sch"));

    const Cg15Load good = loadCg15("fw.smg");
    ASSERT_EQ(good.outcome, Outcome::Loaded);
    EXPECT_TRUE(good.cg15->layoutOk);
    EXPECT_EQ(good.cg15->contents.offsets.nameTableOffset, 2708);

    const Cg15Load wrong = loadCg15("upper.smg");
    EXPECT_EQ(wrong.outcome, Outcome::NotCg15);
    EXPECT_FALSE(wrong.cg15.has_value());
    EXPECT_STREQ(messageOf(wrong.outcome), tw::words::tr(texts::notCg15));
    EXPECT_EQ(describe(failureOf([] { requireCg15("upper.smg"); })).line(),
        "upper.smg: not a CG15 file: expected \"drm\" (64 72 6D) at offset 201, found 44 52 4D");

    EXPECT_EQ(loadStyle("a.sch").style.name, "Alpha");
    EXPECT_EQ(loadStyle("lower.sch").outcome, Outcome::NotSpColour);
    EXPECT_EQ(fixtures::windowText(failureOf([] { requireStyle("lower.sch"); })), tw::words::tr(texts::notSpColour));
    EXPECT_EQ(kindOf("lower.sch"), FileKind::SpColour); // by its name
    EXPECT_EQ(kindOf("a.sch"), FileKind::SpColour);
    EXPECT_EQ(kindOf("upper.smg"), FileKind::Cg15);
}

// Each failure names its file, says what happened in the program's words
// and adds the system's reason; the window's text stays its standard one.
TEST(Failures, NameTheFileWhatHappenedAndTheCause)
{
    fixtures::TempDir dir;
    ::mkdir("folder.smg", 0755);
    dir.write("fw.smg", fixtures::cg15());
    dir.write("short.smg", fixtures::Bytes(40, 0));
    dir.write("short.sch", fixtures::spColour("S", 0, 300));
    dir.write("a.sch", fixtures::spColour("Alpha"));
    dir.write("nomfd.data", fixtures::multiFont(0x40, 240, "XYZ"));
    fixtures::Cg15Shape overlapping;
    overlapping.blankScreenOffset = 5000; // past the end
    dir.write("broken.smg", fixtures::cg15(overlapping));
    auto onBroken = [](auto command) {
        PatchRequest r = requestWith({ { 1, "a.sch" } });
        r.cg15 = "broken.smg";
        r.blankScreen = true; // the byte past the end is written
        command(r);
    };
    auto fpaInto = [](const std::string& folder) {
        PatchRequest r = requestWith({ { 1, "a.sch" } });
        r.folder = folder;
        createFpa(r);
    };
    struct Case {
        const char* name;
        std::function<void()> step;
        std::string what;
        std::string line;
    } cases[] = {
        { "missing", [] { loadCg15("missing.smg"); }, "Unable to open file \"missing.smg\"",
            "missing.smg: cannot open: No such file or directory" },
        { "folder", [] { loadCg15("folder.smg"); }, "Unable to open file \"folder.smg\"",
            "folder.smg: cannot open: Is a directory" },
        { "short CG15", [] { loadCg15("short.smg"); }, "Stream read error",
            "short.smg: not a CG15 file: no DRM marker: 40 bytes, 44 needed to hold one" },
        { "short SpColour", [] { loadStyle("short.sch"); }, "Stream read error",
            "short.sch: too short for a SpColour file: 300 bytes, 304 needed" },
        { "no MultiFont signature",
            [] {
                PatchRequest r = requestWith({ { 1, "a.sch" } });
                r.multiFont = true;
                r.multiFontFile = "nomfd.data";
                planPatch(r);
            },
            "Not a MultiFont data file \"nomfd.data\"\r\n\r\nIt has no \"MFD\" signature at offsets 0, 5 and 9",
            "nomfd.data: not a MultiFont data file: no \"MFD\" signature at offsets 0, 5 and 9" },
        { "layout refused by a plan", [&] { onBroken(planPatch); }, tw::words::tr(texts::layoutBroken),
            "broken.smg: its tables overlap or lie past its end; it cannot be patched" },
        { "layout refused by a script", [&] { onBroken(createFpa); }, tw::words::tr(texts::scriptLayoutBroken),
            "broken.smg: its tables overlap or lie past its end; no script is made for it" },
        { "script folder missing", [&] { fpaInto("nowhere"); }, "Unable to create file \"nowhere/ColourStyle.fpa\"",
            "nowhere/ColourStyle.fpa: cannot create: No such file or directory" },
    };
    for (const Case& c : cases) {
        const Failure f = failureOf(c.step);
        EXPECT_EQ(fixtures::windowText(f), c.what) << c.name;
        EXPECT_EQ(describe(f).line(), c.line) << c.name;
    }
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());
    EXPECT_FALSE(fixtures::exists("ColourStyle.fpa"));
}

// A MultiFont data file too short for its 224 bytes of patch data is named,
// with its size, by every command that reads it; the window's text stays its
// read error, and nothing is written.
TEST(Failures, AShortMultiFontFileIsNamed)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha"));
    dir.write("short.data", fixtures::multiFont(0x40, 239));
    PatchRequest r = requestWith({ { 1, "a.sch" } });
    r.multiFont = true;
    r.multiFontFile = "short.data";
    const std::function<void()> steps[] = { [&] { planPatch(r); }, [&] { patchCg15(r); }, [&] { createFpa(r); } };
    for (const auto& step : steps) {
        const Failure f = failureOf(step);
        EXPECT_EQ(fixtures::windowText(f), "Stream read error");
        EXPECT_EQ(f.kind(), Error::Kind::EndsEarly);
        EXPECT_EQ(describe(f).file.bytes, "short.data");
        EXPECT_EQ(describe(f).line(), "short.data: too short for a MultiFont data file: 239 bytes, 240 needed");
    }
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "a.sch", "fw.smg", "short.data" }));
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());
}

// A write that the system stops (here: a file size limit) tells its reason.
TEST(Failures, AFailedWriteGivesTheSystemsReason)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha"));
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    small.rlim_cur = 1000;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const Failure f = failureOf([] { patchCg15(requestWith({ { 1, "a.sch" } })); });
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(fixtures::windowText(f), "Stream write error");
    EXPECT_EQ(describe(f).line(), "fw.smg: cannot write the patched file or its backups: File too large");
    EXPECT_EQ(fixtures::readFile("fw.smg"), fixtures::cg15());
}

TEST(Commands, PatchReportsEveryFileItWrote)
{
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names[1] = "Caf\xE9";
    dir.write("fw.smg", fixtures::cg15(shape));
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    PatchRequest r = requestWith({ { 2, "a.sch" }, { 5, "a.sch" } });
    r.styleBackup[4] = false;
    const Result result = patchCg15(r);
    EXPECT_EQ(result.outcome, Outcome::Patched);
    EXPECT_STREQ(result.message, tw::words::tr(texts::patched));
    EXPECT_EQ(result.edits.size(), 6u); // two bodies, two tails, two names
    EXPECT_EQ(rolesAndNames(result),
        (std::vector<std::pair<FileRole, std::string>> { { FileRole::StyleBackup, "Caf\xE9.sch" },
            { FileRole::Cg15Backup, dir.file("fw.Bak") }, { FileRole::Patched, "fw.smg" } }));
    EXPECT_EQ(result.written[0].name.text, "Caf\xC3\xA9.sch");
    EXPECT_EQ(result.written[0].slot, 2);
    EXPECT_TRUE(fixtures::exists("Caf\xE9.sch"));
    EXPECT_FALSE(fixtures::exists("Tangy.sch"));

    ::chmod("fw.smg", 0444);
    r.backupCg15 = false;
    r.styleBackup[1] = false;
    const Result kept = patchCg15(r);
    EXPECT_EQ(kept.outcome, Outcome::KeptAsTemp);
    EXPECT_STREQ(kept.message, tw::words::tr(texts::tempKept));
    EXPECT_EQ(rolesAndNames(kept),
        (std::vector<std::pair<FileRole, std::string>> { { FileRole::Temp, dir.file("fw.tmp") } }));
}

TEST(Commands, NothingLoadedIsTheWindowsRefusal)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    const PatchRequest none = requestWith({});
    EXPECT_EQ(planPatch(none).outcome, Outcome::NothingToPatch);
    const Result patched = patchCg15(none);
    EXPECT_EQ(patched.outcome, Outcome::NothingToPatch);
    EXPECT_STREQ(patched.message, tw::words::tr(texts::nothingToPatch));
    const Result script = createFpa(none);
    EXPECT_EQ(script.outcome, Outcome::NothingForFpa);
    EXPECT_STREQ(script.message, tw::words::tr(texts::nothingForFpa));
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "fw.smg" });
}

TEST(Commands, PlanShowsOldBytesAndSlotsAlreadyThere)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    PatchRequest r = requestWith({ { 3, "a.sch" } });
    const PlanResult before = planPatch(r);
    ASSERT_EQ(before.edits.size(), 3u);
    // Slot 3 has index 2: 1024 + 2 * 264 + 8 = 1560, which is 8 bytes into the third 264-byte
    // record.
    EXPECT_EQ(before.edits[0].edit.offset, 1024 + 2 * 264 + 8);
    EXPECT_EQ(before.edits[0].old[0], fixtures::cg15()[1024 + 2 * 264 + 8]);
    EXPECT_FALSE(before.alreadyThere[2]);
    patchCg15(r);
    // The same request is planned again on the patched file. The edits are still planned, but old
    // and new bytes now agree, so changes() is false and slot 3 is marked as already there.
    const PlanResult after = planPatch(r);
    EXPECT_TRUE(after.alreadyThere[2]);
    EXPECT_FALSE(after.alreadyThere[0]); // not given
    for (const PlannedEdit& e : after.edits)
        EXPECT_FALSE(e.changes());
}

TEST(Commands, FpaWritesTheScriptAndNamesIt)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha", 0x11));
    PatchRequest r = requestWith({ { 1, "a.sch" } });
    r.blankScreen = true;
    const Result result = createFpa(r);
    EXPECT_EQ(result.outcome, Outcome::FpaCreated);
    EXPECT_STREQ(result.message, tw::words::tr(texts::fpaCreated));
    EXPECT_EQ(rolesAndNames(result),
        (std::vector<std::pair<FileRole, std::string>> { { FileRole::Script, "ColourStyle+BlankScreen.fpa" } }));
    EXPECT_TRUE(fixtures::exists("ColourStyle+BlankScreen.fpa"));
}

} // namespace

// The figures of a whole file, read in pieces, are those of its bytes at
// once: across piece boundaries, and for an empty file.
TEST(FileSums, AWholeFileInPieces)
{
    fixtures::TempDir dir;
    // Sizes 0, 1, 262144 and 524305: empty, a single byte, exactly one 256 KiB block, and two such
    // blocks with 17 bytes over.
    for (const size_t size : { size_t(0), size_t(1), size_t(256 * 1024), size_t(2 * 256 * 1024 + 17) }) {
        fixtures::Bytes bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = fixtures::patternByte(i);
        const std::string path = dir.write("f" + std::to_string(size), bytes);
        const checksum::Sums expected = checksum::of(bytes);
        const FileSums sums = sumsOfFile(path);
        EXPECT_EQ(sums.size, int64_t(size));
        EXPECT_EQ(sums.crc32, expected.crc32Hex) << size;
        EXPECT_EQ(sums.sha256, expected.sha256Hex) << size;
    }
    EXPECT_THROW(sumsOfFile(dir.file("missing")), Failure);
}
