#include "commands/report_text.h"
#include "commands/session.h"
#include "support/builders.h"
#include "support/error_text.h"
#include "support/other_command.h"
#include "support/temp_dir.h"
#include "texts/texts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tw;
using namespace tw::commands;
using fixtures::Bytes;
using fixtures::TempDir;

namespace
{

std::array<uint8_t, 252> bodyAt(const Bytes& cg15File, int slot)
{
    const int64_t at = cg15::styleRecordOf(cg15::Offsets { 1024, 2708, 3206 }, slot) + cg15::bodyInRecord;
    std::array<uint8_t, 252> body {};
    std::copy_n(cg15File.begin() + at, body.size(), body.begin());
    return body;
}

} // namespace

// The patch takes the style as it was when the slot was loaded, whatever
// became of its file since; the CG15 file is closed by the patch but stays
// loaded until a reset.
TEST(Session, PatchesWhatWasLoaded)
{
    TempDir dir;
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15());
    const Bytes loadedStyle = fixtures::spColour("Moto", 0x21);
    const std::string sch = dir.write("moto.sch", loadedStyle);

    Session session;
    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(2, sch), Outcome::Loaded);
    EXPECT_EQ(session.slotStyleName(2), "Moto");
    dir.write("later.sch", fixtures::spColour("Later", 0x55));
    ASSERT_EQ(std::rename(dir.file("later.sch").c_str(), sch.c_str()), 0);

    PatchOptions options;
    options.backupCg15 = false;
    const Result result = session.patch(options);

    EXPECT_EQ(result.outcome, Outcome::Patched);
    EXPECT_EQ(result.message, std::string(tw::words::tr(texts::patched)));
    EXPECT_EQ(bodyAt(fixtures::readFile(cg15), 2), fixtures::bodyOf(loadedStyle));
    EXPECT_TRUE(session.cg15Loaded());
    EXPECT_FALSE(session.cg15Stream().has_value());
    // Closed: a second patch has nothing to read.
    EXPECT_EQ(session.patch(options).outcome, Outcome::NothingToPatch);
}

// A load that fails leaves what was loaded; a file that fails its check
// clears the flag (a CG15 file) or the slot (a SpColour file).
TEST(Session, LoadsAndResetsKeepTheProgramState)
{
    TempDir dir;
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15());
    const std::string sch = dir.write("a.sch", fixtures::spColour("Alpha", 0x31));
    const std::string notSch = dir.write("b.sch", fixtures::spColour("Beta", 0x31, 304, "XYZ"));
    const std::string shortSch = dir.write("c.sch", fixtures::spColour("Gamma", 0x31, 303));
    Bytes notCg15File = fixtures::cg15();
    notCg15File[201] = 'x';
    const std::string notCg15 = dir.write("other.smg", notCg15File);

    Session session;
    EXPECT_FALSE(session.resetCg15());
    EXPECT_FALSE(session.resetSlot(1));
    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(1, sch), Outcome::Loaded);

    EXPECT_THROW(session.loadCg15(dir.file("missing.smg")), Failure);
    EXPECT_THROW(session.loadSlot(1, shortSch), Failure);
    EXPECT_TRUE(session.cg15Loaded());
    EXPECT_EQ(session.cg15FileName(), cg15);
    EXPECT_TRUE(session.slotLoaded(1));
    EXPECT_EQ(session.slotStyleName(1), "Alpha");

    EXPECT_EQ(session.loadSlot(1, notSch), Outcome::NotSpColour);
    EXPECT_FALSE(session.slotLoaded(1));
    EXPECT_FALSE(session.slotStream(1).has_value());
    EXPECT_TRUE(fixtures::anotherCommandCouldReplace(sch));

    EXPECT_EQ(session.loadCg15(notCg15).outcome, Outcome::NotCg15);
    EXPECT_FALSE(session.cg15Loaded());
    EXPECT_TRUE(session.cg15Stream().has_value()); // held until the next load or reset
    EXPECT_TRUE(fixtures::anotherCommandCouldReplace(cg15));
    EXPECT_FALSE(fixtures::anotherCommandCouldReplace(notCg15));

    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(3, sch), Outcome::Loaded);
    session.resetAll();
    EXPECT_FALSE(session.cg15Loaded());
    EXPECT_FALSE(session.anySlotLoaded());
    EXPECT_TRUE(fixtures::anotherCommandCouldReplace(cg15));
    EXPECT_TRUE(fixtures::anotherCommandCouldReplace(sch));
}

// The CG15 file was written over after the load: the patch refuses and
// leaves it as it is now.
TEST(Session, RefusesAFileChangedSinceItsLoad)
{
    TempDir dir;
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15());
    const std::string sch = dir.write("a.sch", fixtures::spColour("Alpha", 0x31));
    Session session;
    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(1, sch), Outcome::Loaded);
    Bytes changed = fixtures::cg15();
    changed[4000] ^= 0xFF;
    dir.write("new.smg", changed);
    ASSERT_EQ(std::rename(dir.file("new.smg").c_str(), cg15.c_str()), 0);

    try {
        session.patch(PatchOptions {});
        FAIL() << "patched a changed file";
    } catch (const Failure& e) {
        EXPECT_EQ(fixtures::windowText(e), tw::words::tr(texts::fileChanged));
    }
    EXPECT_EQ(fixtures::readFile(cg15), changed);
    EXPECT_FALSE(fixtures::exists(cg15.substr(0, cg15.size() - 4) + ".Bak"));
}

// A patch needs the CG15 file open and a style; a script, the CG15 file
// loaded and a style. Without, they read and write nothing.
TEST(Session, CommandsRefusedWithoutACg15FileOrAStyle)
{
    TempDir dir;
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15());
    const std::string sch = dir.write("a.sch", fixtures::spColour("Alpha", 0x31));
    const struct {
        const char* name;
        bool loadCg15, loadSlot, resetCg15;
        bool canPatch, canCreateFpa;
    } cases[] = {
        { "nothing loaded", false, false, false, false, false },
        { "a style alone", false, true, false, false, false },
        { "a CG15 file alone", true, false, false, false, false },
        { "both", true, true, false, true, true },
        { "both, the CG15 file reset", true, true, true, false, false },
    };
    for (const auto& c : cases) {
        Session session;
        if (c.loadCg15) {
            ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
        }
        if (c.loadSlot) {
            ASSERT_EQ(session.loadSlot(6, sch), Outcome::Loaded);
        }
        if (c.resetCg15)
            session.resetCg15();
        EXPECT_EQ(session.canPatch(), c.canPatch) << c.name;
        EXPECT_EQ(session.canCreateFpa(), c.canCreateFpa) << c.name;
        if (c.canPatch)
            continue;
        PatchOptions options;
        options.backupCg15 = true;
        const Result patch = session.patch(options);
        const Result script = session.createFpa(options);
        EXPECT_EQ(patch.outcome, Outcome::NothingToPatch) << c.name;
        EXPECT_STREQ(patch.message, tw::words::tr(texts::nothingToPatch));
        EXPECT_EQ(script.outcome, Outcome::NothingForFpa) << c.name;
        EXPECT_STREQ(script.message, tw::words::tr(texts::nothingForFpa));
        EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "a.sch", "fw.smg" })) << c.name;
    }
}

// The folder the user works in: the script and the style backups land
// there, the MultiFont data file is found there, and the bytes a patch
// writes are those the availability test held, whatever became of the
// file since.
TEST(Session, WorksInItsFolderWithTheMultiFontFileItHolds)
{
    TempDir dir;
    ASSERT_EQ(::mkdir(dir.file("work").c_str(), 0755), 0);
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15());
    const std::string sch = dir.write("a.sch", fixtures::spColour("Alpha", 0x31));
    const Bytes heldFont = fixtures::multiFont(0x40);
    dir.write("work/MultiFontInfo.Data", heldFont);

    Session session;
    EXPECT_FALSE(session.findMultiFont()); // none in the process's folder
    session.setFolder(dir.file("work"));
    ASSERT_TRUE(session.findMultiFont());
    dir.write("work/MultiFontInfo.Data", fixtures::multiFont(0x41, 240, "XYZ")); // replaced: no signature
    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(1, sch), Outcome::Loaded);

    PatchOptions options;
    options.multiFont = true;
    options.backupCg15 = false;
    const Result script = session.createFpa(options);
    ASSERT_EQ(script.outcome, Outcome::FpaCreated);
    EXPECT_EQ(script.written.at(0).name.bytes, dir.file("work/ColourStyle+Multifont.fpa"));

    options.verify = true;
    const Result patched = session.patch(options);
    ASSERT_EQ(patched.outcome, Outcome::Patched);
    EXPECT_EQ(patched.written.at(0).role, FileRole::StyleBackup);
    EXPECT_EQ(patched.written.at(0).name.bytes, dir.file("work/Moto.sch"));
    EXPECT_TRUE(fixtures::exists(dir.file("work/Moto.sch")));
    const Bytes now = fixtures::readFile(cg15);
    const int64_t area = cg15::multiFontAreaOf(cg15::Offsets { 1024, 2708, 3206 });
    EXPECT_TRUE(std::equal(heldFont.begin() + 16, heldFont.begin() + 240, now.begin() + area));

    // The check of what it wrote, against the bytes loaded (no ".Bak" made).
    ASSERT_TRUE(patched.verdict.has_value());
    const Verdict& v = *patched.verdict;
    EXPECT_TRUE(v.clean());
    EXPECT_TRUE(v.slots[0].bodyChanged);
    ASSERT_EQ(v.slots[0].matches.size(), 1u);
    EXPECT_EQ(v.slots[0].matches[0].bytes, sch);
    EXPECT_FALSE(v.slots[1].changed());
    EXPECT_TRUE(v.multiFontChanged);
    EXPECT_EQ(v.original.bytes, cg15);
}

// The styles of the loaded file in memory, each slot its own even where two
// share a name: the bytes extract writes, with nothing written.
TEST(Session, StylesOfTheLoadedFileEachSlotItsOwn)
{
    TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names = { "Same", "Same", "", "", "", "" };
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15(shape));
    Session session;
    EXPECT_TRUE(session.styles().empty()); // nothing loaded
    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);

    const std::vector<StyleFile> files = session.styles();
    ASSERT_EQ(files.size(), 6u);
    EXPECT_EQ(files[0].name, "Same.sch");
    EXPECT_EQ(files[1].name, "Same.sch");
    EXPECT_EQ(files[2].name, "Midnight.sch");
    const Bytes file = fixtures::readFile(cg15);
    for (int k = 1; k <= 6; ++k) {
        const StyleFile& f = files[size_t(k - 1)];
        EXPECT_EQ(f.slot, k);
        const auto body = bodyAt(file, k);
        EXPECT_TRUE(std::equal(body.begin(), body.end(), f.bytes.begin() + 52)) << k;
    }
    EXPECT_EQ(session.styles({ 4, 2, 4 }).size(), 2u);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "fw.smg" }));
}

// Two replaced styles of one old name write one style backup, the later
// slot's: the result names what stands, once.
TEST(Session, APatchReportsEachFileItWroteOnce)
{
    TempDir dir;
    fixtures::Cg15Shape shape;
    shape.names = { "Same", "Same", "", "", "", "" };
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15(shape));
    const std::string sch = dir.write("a.sch", fixtures::spColour("Alpha", 0x31));
    Session session;
    session.setFolder(dir.path());
    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(1, sch), Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(2, sch), Outcome::Loaded);

    const Result result = session.patch(PatchOptions {});
    ASSERT_EQ(result.outcome, Outcome::Patched);
    ASSERT_EQ(result.written.size(), 3u);
    EXPECT_EQ(result.written[0].role, FileRole::StyleBackup);
    EXPECT_EQ(result.written[0].slot, 2);
    EXPECT_EQ(result.written[0].name.bytes, dir.file("Same.sch"));
    EXPECT_EQ(result.written[1].role, FileRole::Cg15Backup);
    EXPECT_EQ(result.written[2].role, FileRole::Patched);
    const Bytes backup = fixtures::readFile(dir.file("Same.sch"));
    const auto oldBody = bodyAt(fixtures::cg15(shape), 2);
    EXPECT_TRUE(std::equal(oldBody.begin(), oldBody.end(), backup.begin() + 52));
}

// A refused load says why and what stays loaded, from the session itself.
TEST(Session, ARefusedLoadSaysWhatStaysLoaded)
{
    TempDir dir;
    const std::string cg15 = dir.write("fw.smg", fixtures::cg15());
    const std::string sch = dir.write("a.sch", fixtures::spColour("Alpha", 0x31));
    const std::string empty = dir.write("empty.sch", Bytes {});
    Session session;
    EXPECT_EQ(text::stillLoaded(session), "Nothing is loaded.");
    ASSERT_EQ(session.loadSlot(2, sch), Outcome::Loaded);
    EXPECT_EQ(text::stillLoaded(session), "Slot 2 stays loaded; no CG15 file is.");
    ASSERT_EQ(session.loadSlot(5, sch), Outcome::Loaded);
    EXPECT_EQ(text::failedCheck("x.smg", 0, session),
        "x.smg is not a CG15 file: it has no DRM marker. Slots 2 and 5 stay loaded; no CG15 file is.");
    ASSERT_EQ(session.loadCg15(cg15).outcome, Outcome::Loaded);
    ASSERT_EQ(session.loadSlot(6, sch), Outcome::Loaded);
    EXPECT_EQ(text::failedCheck("y.sch", 3, session),
        "y.sch is not a SpColour file: it has no \"SCH\" signature; slot 3 is empty now. fw.smg stays loaded as "
        "the CG15 file, with slots 2, 5 and 6.");
    try {
        session.loadSlot(1, empty);
        FAIL() << "an empty file loaded";
    } catch (const Failure& f) {
        EXPECT_EQ(text::refusedLoad("empty.sch", 0, 1, f, session),
            "Could not load empty.sch into slot 1: the file is empty (0 bytes). fw.smg stays loaded as the CG15 "
            "file, with slots 2, 5 and 6.");
        EXPECT_EQ(text::refusedLoad("empty.sch", 7, 0, f, session),
            "Could not load empty.sch as the CG15 file: " + describe(f).happened
                + ". fw.smg stays loaded as the "
                  "CG15 file, with slots 2, 5 and 6.");
    }
    // A SpColour file given as the CG15 file is too short for the marker.
    try {
        session.loadCg15(sch);
        FAIL() << "a SpColour file loaded as the CG15 file";
    } catch (const Failure& f) {
        EXPECT_EQ(text::refusedLoad("a.sch", 304, 0, f, session),
            "a.sch is not a CG15 file: it has no DRM marker (it is 304 bytes long, too short to hold one). fw.smg "
            "stays loaded as the CG15 file, with slots 2, 5 and 6.");
    }
}
