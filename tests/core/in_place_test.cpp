#include "cg15/cg15_file.h"
#include "core/in_place_fixture.h"
#include "fileio/error.h"
#include "fileio/faults.h"
#include "patch/fpa.h"
#include "patch/in_place.h"
#include "support/error_text.h"
#include "support/temp_dir.h"
#include "texts/texts.h"

#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using fixtures::Bytes;
using namespace inplace;

namespace
{

TEST(InPlacePatch, AllSlotsAllOptionsWithBackups)
{
    Fixture fx;
    std::map<int, patch::SlotInput> slots;
    for (int k = 1; k <= 6; ++k)
        slots[k] = slotWith(k == 2 ? "ABCDEFGHIJKLMNOPQRSTU" : std::string(3, char('a' + k)), uint8_t(0xB0 + k));
    for (const auto& [k, s] : slots)
        fx.in.slots[size_t(k - 1)] = s;
    const Bytes mf = fixtures::multiFont(0x21);
    fx.in.multiFont.emplace();
    std::copy(mf.begin() + 16, mf.begin() + 240, fx.in.multiFont->begin());
    fx.in.blankScreen = true;
    auto r = fx.request();
    for (int k = 1; k <= 6; ++k)
        r.styleBackups[size_t(k - 1)] = cg15::textFieldOf(cg15::defaultStyleNames[size_t(k - 1)]);

    ASSERT_EQ(patch::patchInPlace(r).outcome, tw::Replacement::Ending::Done);

    EXPECT_EQ(fixtures::readFile(fx.path), expectedPatch(fx.original, fx.shape, slots, true, &mf, true));
    EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), fx.original);
    for (int k = 1; k <= 6; ++k) {
        const Bytes backup
            = fixtures::readFile(fx.dir.file(std::string(cg15::defaultStyleNames[size_t(k - 1)]) + ".sch"));
        ASSERT_EQ(backup.size(), 304u);
        const size_t body = size_t(fx.shape.styleTableOffset) + 264 * size_t(k - 1) + 8;
        EXPECT_TRUE(std::equal(backup.begin() + 52, backup.end(), fx.original.begin() + long(body))) << k;
    }
    const std::vector<std::string> files { "Jade.sch", "Midnight.sch", "Moto.sch", "Silver.sch", "Solar.sch",
        "Tangy.sch", "phone.Bak", "phone.smg" };
    EXPECT_EQ(fixtures::listFolder(fx.dir.path()), files); // no ".tmp", nothing staged left over
}

TEST(InPlacePatch, LoadingThePatchedFileShowsTheNewNames)
{
    Fixture fx;
    fx.in.slots[1] = slotWith("ABCDEFGHIJKLMNOPQRSTU", 1);
    fx.in.slots[3] = slotWith("", 2);
    patch::patchInPlace(fx.request(false));
    const auto c = cg15::readContents(InputFile::open(fx.path));
    EXPECT_EQ(cg15::textOf(c.styleName[1]), "ABCDEFGHIJKLMNOPQRST"); // a load reads 20 of the 21
    EXPECT_EQ(cg15::textOf(c.styleName[3]), "Jade"); // an empty name leaves the entry empty
    EXPECT_EQ(c.stringId[1], "000F");
    EXPECT_FALSE(fixtures::exists(fx.dir.file("phone.Bak")));
}

TEST(InPlacePatch, RestoringFromAStyleBackup)
{
    Fixture fx;
    fx.in.slots[0] = slotWith("Fresh", 0x44);
    auto r = fx.request(false);
    r.styleBackups[0] = cg15::textFieldOf("Moto");
    patch::patchInPlace(r);

    Fixture again("phone.smg");
    // Patch the patched file with the backup: the old body comes back.
    const Bytes patched = fixtures::readFile(fx.path);
    const std::string path = again.dir.write("phone.smg", patched);
    again.file = InputFile::open(path);
    const Bytes backup = fixtures::readFile(fx.dir.file("Moto.sch"));
    const spcolour::Style style = spcolour::readStyle(InputFile::open(again.dir.write("Moto.sch", backup)));
    again.in.slots[0] = patch::SlotInput { style.body(), style.name };
    patch::patchInPlace(again.request(false));
    const Bytes restored = fixtures::readFile(path);
    const size_t body = size_t(fx.shape.styleTableOffset) + 8;
    EXPECT_TRUE(std::equal(
        restored.begin() + long(body), restored.begin() + long(body + 252), fx.original.begin() + long(body)));
}

// Old style names that meet: one equal byte for byte is one file, the later
// slot's; one that differs in case alone gets the lowest free number, so
// that no two files are one where case is not told apart, and the result
// says which earlier slot it was numbered for.
TEST(InPlacePatch, StyleBackupsOfNamesThatMeet)
{
    struct Written {
        int slot;
        std::string name;
        int sameButCaseAs;
    };
    struct Case {
        const char* name;
        std::map<int, std::string> oldNames; // slot -> old style name, each slot loaded and backed up
        std::vector<Written> written; // the style backups, in the order the result lists them
    };
    const Case cases[] = {
        { "equal byte for byte: the later slot's, once", { { 2, "Twin" }, { 5, "Twin" } }, { { 5, "Twin.sch", 0 } } },
        { "case alone", { { 1, "Twin" }, { 2, "TWIN" } }, { { 1, "Twin.sch", 0 }, { 2, "TWIN (2).sch", 1 } } },
        { "three in case", { { 1, "Twin" }, { 2, "TWIN" }, { 4, "twin" } },
            { { 1, "Twin.sch", 0 }, { 2, "TWIN (2).sch", 1 }, { 4, "twin (3).sch", 1 } } },
        { "the numbered one twice", { { 1, "Twin" }, { 2, "TWIN" }, { 3, "TWIN" } },
            { { 1, "Twin.sch", 0 }, { 3, "TWIN (2).sch", 1 } } },
        { "a name that is a numbered one", { { 1, "Twin" }, { 2, "TWIN" }, { 3, "twin (2)" } },
            { { 1, "Twin.sch", 0 }, { 2, "TWIN (2).sch", 1 }, { 3, "twin (2) (2).sch", 2 } } },
        { "Latin-1 letters", { { 1, "\xC9t\xE9" }, { 6, "\xE9T\xC9" } },
            { { 1, "\xC9t\xE9.sch", 0 }, { 6, "\xE9T\xC9 (2).sch", 1 } } },
        { "other names", { { 1, "Twin" }, { 2, "Twins" }, { 3, "\xD7" }, { 4, "\xF7" } },
            { { 1, "Twin.sch", 0 }, { 2, "Twins.sch", 0 }, { 3, "\xD7.sch", 0 }, { 4, "\xF7.sch", 0 } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::Cg15Shape shape;
        for (const auto& [k, name] : c.oldNames)
            shape.names[size_t(k - 1)] = name;
        Fixture fx("phone.smg", shape);
        for (const auto& [k, name] : c.oldNames)
            fx.in.slots[size_t(k - 1)] = slotWith("New", uint8_t(k));
        auto r = fx.request(false);
        for (const auto& [k, name] : c.oldNames)
            r.styleBackups[size_t(k - 1)] = cg15::textFieldOf(name);
        const patch::InPlaceResult result = patch::patchInPlace(r);
        std::vector<std::string> files { "phone.smg" };
        size_t at = 0;
        for (const patch::WrittenPath& w : result.written) {
            if (w.role != patch::FileRole::StyleBackup)
                continue;
            ASSERT_LT(at, c.written.size());
            const Written& expected = c.written[at++];
            EXPECT_EQ(w.slot, expected.slot);
            EXPECT_EQ(w.path, expected.name);
            EXPECT_EQ(w.sameButCaseAs, expected.sameButCaseAs);
            // The file holds the old style of the slot it is listed for.
            const Bytes backup = fixtures::readFile(fx.dir.file(expected.name));
            const size_t body = size_t(shape.styleTableOffset) + 264 * size_t(expected.slot - 1) + 8;
            EXPECT_TRUE(std::equal(backup.begin() + 52, backup.end(), fx.original.begin() + long(body)));
            files.push_back(expected.name);
        }
        EXPECT_EQ(at, c.written.size());
        std::sort(files.begin(), files.end());
        EXPECT_EQ(fixtures::listFolder(fx.dir.path()), files);
    }
}

TEST(InPlacePatch, TightLayoutAndNameWithoutExtension)
{
    fixtures::Cg15Shape shape;
    shape.nameTableOffset = shape.styleTableOffset + 1584;
    shape.blankScreenOffset = shape.nameTableOffset + 448;
    shape.size = size_t(shape.blankScreenOffset) + 1; // the Blank Screen byte is the last byte
    Fixture fx("phone", shape);
    fx.in.slots[5] = slotWith("Last", 9);
    fx.in.blankScreen = true;
    patch::patchInPlace(fx.request());
    EXPECT_EQ(fixtures::readFile(fx.path),
        expectedPatch(fx.original, shape, { { 6, slotWith("Last", 9) } }, true, nullptr, true));
    EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), fx.original);
}

TEST(InPlacePatch, KeepsModeAndPatchesThroughALink)
{
    Fixture fx;
    ::chmod(fx.path.c_str(), 0640);
    ::mkdir("links", 0755);
    ASSERT_EQ(::symlink(fx.path.c_str(), "links/phone.smg"), 0);
    fx.in.slots[0] = slotWith("X", 1);
    auto r = fx.request(false);
    r.cg15FileName = fx.dir.file("links/phone.smg");
    ASSERT_EQ(patch::patchInPlace(r).outcome, tw::Replacement::Ending::Done);
    struct stat st {
    };
    ASSERT_EQ(::lstat("links/phone.smg", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(::stat(fx.path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(fixtures::readFile(fx.path),
        expectedPatch(fx.original, fx.shape, { { 1, slotWith("X", 1) } }, true, nullptr, false));
}

// The ".Bak" holds the same bytes as the file, so whoever the file keeps
// out may not read it either; its owner may always write (and so replace) it.
TEST(InPlacePatch, BackupIsNoMoreReadableThanTheFile)
{
    const mode_t oldMask = ::umask(022);
    const struct {
        mode_t file, backup;
    } cases[] = { { 0600, 0600 }, { 0640, 0640 }, { 0604, 0604 }, { 0444, 0644 }, { 0664, 0644 } };
    for (const auto& c : cases) {
        Fixture fx;
        ::chmod(fx.path.c_str(), c.file);
        fx.in.slots[0] = slotWith("X", 1);
        (void)patch::patchInPlace(fx.request());
        struct stat backup {
        };
        ASSERT_EQ(::stat(fx.dir.file("phone.Bak").c_str(), &backup), 0);
        EXPECT_EQ(backup.st_mode & 07777, c.backup) << std::oct << c.file;
        EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), fx.original);
    }
    ::umask(oldMask);
}

TEST(InPlacePatch, BackupIsACopyOfItsOwnWhereverItMustBe)
{
    // A file with another name: the backup must not share the old bytes with it.
    Fixture fx;
    ASSERT_EQ(::link(fx.path.c_str(), fx.dir.file("other-name.smg").c_str()), 0);
    fx.in.slots[0] = slotWith("X", 1);
    ASSERT_EQ(patch::patchInPlace(fx.request()).outcome, tw::Replacement::Ending::Done);
    struct stat backup {
    }, other {};
    ASSERT_EQ(::stat(fx.dir.file("phone.Bak").c_str(), &backup), 0);
    ASSERT_EQ(::stat(fx.dir.file("other-name.smg").c_str(), &other), 0);
    EXPECT_NE(backup.st_ino, other.st_ino);
    EXPECT_EQ(backup.st_nlink, 1u);
    EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), fx.original);

    // A file that stays (read-only): its backup is not a second name of it.
    Fixture ro;
    ::chmod(ro.path.c_str(), 0444);
    ro.in.slots[0] = slotWith("X", 1);
    ASSERT_EQ(patch::patchInPlace(ro.request()).outcome, tw::Replacement::Ending::KeptAsTemp);
    struct stat kept {
    }, copy {};
    ::stat(ro.path.c_str(), &kept);
    ::stat(ro.dir.file("phone.Bak").c_str(), &copy);
    EXPECT_NE(kept.st_ino, copy.st_ino);
    EXPECT_EQ(fixtures::readFile(ro.dir.file("phone.Bak")), ro.original);
}

TEST(InPlacePatch, ReadOnlyFileIsNeverReplaced)
{
    Fixture fx;
    ::chmod(fx.path.c_str(), 0444);
    fx.in.slots[0] = slotWith("X", 1);
    EXPECT_EQ(patch::patchInPlace(fx.request(false)).outcome, tw::Replacement::Ending::KeptAsTemp);
    EXPECT_EQ(fixtures::readFile(fx.path), fx.original);
    EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.tmp")),
        expectedPatch(fx.original, fx.shape, { { 1, slotWith("X", 1) } }, true, nullptr, false));
}

TEST(InPlacePatch, RefusesAChangedFileOrABrokenLayoutBeforeWriting)
{
    const auto expectRefusal = [](Fixture& fx, patch::InPlaceRequest r, const char* text) {
        try {
            patch::patchInPlace(r);
            ADD_FAILURE() << "patched";
        } catch (const Error& e) {
            EXPECT_EQ(fixtures::windowText(e), text);
        }
        EXPECT_EQ(fixtures::listFolder(fx.dir.path()), std::vector<std::string> { "phone.smg" });
    };
    {
        Fixture fx;
        fx.in.slots[0] = slotWith("X", 1);
        auto r = fx.request();
        fixtures::Bytes changed = fx.original;
        changed.push_back(0);
        fx.dir.write("phone.smg", changed); // written in place by another program
        expectRefusal(fx, r, tw::words::tr(texts::fileChanged));
    }
    {
        Fixture fx;
        fx.in.slots[0] = slotWith("X", 1);
        auto r = fx.request();
        ::unlink(fx.path.c_str());
        fx.dir.write("phone.smg", fx.original); // another file now stands under the name
        expectRefusal(fx, r, tw::words::tr(texts::fileChanged));
    }
}

// Each create, write, flush and rename of a patch, failed one at a time: the
// CG15 file is the old one or the whole patched one, nothing partial stands
// under a final name, a run that stops leaves the files under its output
// names as they were, the error is the standard text of the failed step, and
// a run without the fault then succeeds. Prints the table of outcomes.
TEST(InPlacePatch, EveryFaultLeavesTheFileWholeAndARerunWorks)
{
    using faults::Op;
    const std::pair<Op, const char*> ops[]
        = { { Op::Create, "create" }, { Op::Write, "write" }, { Op::Flush, "flush" }, { Op::Rename, "rename" } };
    for (const auto& [op, opName] : ops) {
        Fixture probe;
        probe.in.slots[0] = slotWith("X", 1);
        probe.in.slots[3] = slotWith("Y", 2);
        auto pr = probe.request();
        pr.styleBackups[0] = cg15::textFieldOf("Moto");
        faults::disarm();
        patch::patchInPlace(pr);
        const int steps = faults::count(op);
        ASSERT_GT(steps, 0);

        for (int n = 1; n <= steps; ++n) {
            SCOPED_TRACE(testing::Message() << opName << " #" << n);
            Fixture fx;
            fx.in.slots[0] = slotWith("X", 1);
            fx.in.slots[3] = slotWith("Y", 2);
            // Files of earlier runs under the output names: a run that stops
            // leaves them as they were.
            const Bytes earlierBackup(100, 0xBB);
            const Bytes earlierStyle(304, 0x5E);
            fx.dir.write("phone.Bak", earlierBackup);
            fx.dir.write("Moto.sch", earlierStyle);
            const Bytes patched = expectedPatch(
                fx.original, fx.shape, { { 1, slotWith("X", 1) }, { 4, slotWith("Y", 2) } }, true, nullptr, false);
            auto r = fx.request();
            r.styleBackups[0] = cg15::textFieldOf("Moto");
            faults::failNth(op, n);
            std::string error;
            tw::Replacement::Ending outcome {};
            try {
                outcome = patch::patchInPlace(r).outcome;
            } catch (const Error& e) {
                error = fixtures::windowText(e);
            }
            faults::disarm();
            const Bytes now = fixtures::readFile(fx.path);
            std::string result;
            if (op == Op::Rename && n == steps) {
                // The last rename is the replacement itself (the backups
                // take their names before it): refused, the patched bytes
                // wait in the ".tmp" file.
                EXPECT_EQ(outcome, tw::Replacement::Ending::KeptAsTemp);
                EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.tmp")), patched);
                result = "replacement refused: phone.tmp complete, second message";
            } else if (op == Op::Write || op == Op::Flush) {
                EXPECT_EQ(error, "Stream write error");
                result = "\"" + error + "\"";
            } else {
                EXPECT_EQ(error.rfind("Unable to create file \"", 0), 0u) << error;
                const std::string folder = fx.dir.path() + "/";
                result = error;
                if (const auto at = result.find(folder); at != std::string::npos)
                    result.erase(at, folder.size());
            }
            EXPECT_EQ(now, fx.original);
            for (const std::string& name : fixtures::listFolder(fx.dir.path()))
                EXPECT_EQ(name.find(".part"), std::string::npos) << name;
            if (error.empty()) {
                // Kept as ".tmp": the backups came with it.
                EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), fx.original);
                EXPECT_NE(fixtures::readFile(fx.dir.file("Moto.sch")), earlierStyle);
            } else {
                EXPECT_EQ(fixtures::readFile(fx.dir.file("phone.Bak")), earlierBackup);
                EXPECT_EQ(fixtures::readFile(fx.dir.file("Moto.sch")), earlierStyle);
                EXPECT_FALSE(fixtures::exists(fx.dir.file("phone.tmp")));
            }

            EXPECT_EQ(patch::patchInPlace(fx.request()).outcome, tw::Replacement::Ending::Done);
            EXPECT_EQ(fixtures::readFile(fx.path), patched);
            std::cout << "fault " << opName << " #" << n << ": " << result << "; CG15 file unchanged; rerun patched\n";
        }
    }
}

// The old file's access control list and extended attributes come across
// to the patched file: a named user keeps its entry, the group gains nothing.
TEST(InPlacePatch, AccessListsAndExtendedAttributesAreCarriedOver)
{
    Fixture fx;
    ::chmod(fx.path.c_str(), 0640);
    if (std::system("setfacl -m u:nobody:rw,m::rw phone.smg 2>/dev/null") != 0
        || std::system("setfattr -n user.origin -v bench-3 phone.smg 2>/dev/null") != 0)
        GTEST_SKIP() << "this file system takes no access lists or user attributes here";
    const auto listing = [] {
        const std::string out = "acl.txt";
        (void)std::system(("getfacl -cp phone.smg > " + out + " 2>/dev/null; getfattr -d phone.smg >> " + out
            + " 2>/dev/null; stat -c %a phone.smg >> " + out)
                              .c_str());
        const Bytes b = fixtures::readFile(out);
        ::unlink(out.c_str());
        return std::string(b.begin(), b.end());
    };
    const std::string before = listing();
    ASSERT_NE(before.find("user:nobody:rw-"), std::string::npos) << before;
    ASSERT_NE(before.find("user.origin=\"bench-3\""), std::string::npos) << before;

    fx.in.slots[0] = slotWith("X", 1);
    ASSERT_EQ(patch::patchInPlace(fx.request(false)).outcome, tw::Replacement::Ending::Done);
    EXPECT_EQ(listing(), before);
    EXPECT_EQ(fixtures::readFile(fx.path),
        expectedPatch(fx.original, fx.shape, { { 1, slotWith("X", 1) } }, true, nullptr, false));
}

// A link whose target cannot be resolved (a path longer than the system
// takes) is refused: replacing the link by a regular file would leave the
// real file unpatched.
TEST(InPlacePatch, UnresolvableLinkIsRefused)
{
    fixtures::TempDir dir;
    const std::string part(200, 'd');
    // Two chains of folders, each reachable by a short link, together deeper
    // than a path may be.
    std::string chain;
    for (int i = 0; i < 12; ++i)
        chain += (i ? "/" : "") + part;
    ASSERT_EQ(std::system(("mkdir -p " + chain).c_str()), 0);
    ASSERT_EQ(::symlink(chain.c_str(), "first"), 0);
    ASSERT_EQ(::chdir(chain.c_str()), 0);
    ASSERT_EQ(std::system(("mkdir -p " + chain).c_str()), 0);
    ASSERT_EQ(::symlink(chain.c_str(), "second"), 0);
    ASSERT_EQ(::chdir(chain.c_str()), 0);
    const Bytes original = fixtures::cg15();
    {
        std::FILE* f = std::fopen("phone.smg", "wb");
        std::fwrite(original.data(), 1, original.size(), f);
        std::fclose(f);
    }
    ASSERT_EQ(::chdir(dir.path().c_str()), 0);
    ASSERT_EQ(::symlink("first/second/phone.smg", "phone.smg"), 0);

    const InputFile file = InputFile::open("phone.smg"); // the kernel follows it
    patch::PlanInputs in;
    in.offsets = cg15::readContents(file).offsets;
    in.slots[0] = slotWith("X", 1);
    try {
        patch::patchInPlace(requestFor(file, "phone.smg", in, true));
        ADD_FAILURE() << "patched";
    } catch (const Error& e) {
        EXPECT_EQ(fixtures::windowText(e), "Unable to create file \"phone.smg\"");
    }
    struct stat st {
    };
    ASSERT_EQ(::lstat("phone.smg", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(fixtures::readFile("phone.smg"), original);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { part, "first", "phone.smg" }));
    (void)std::system(("rm -rf " + part).c_str());
}

// A ".tmp" left by an earlier refused run is removed once the file is
// replaced; while the patch runs, no staged file shows a name where the file
// system offers anonymous files, and the ".Bak" takes its name only with the
// replacement.
TEST(InPlacePatch, StaleTempGoesAndNothingStagedShows)
{
    Fixture fx;
    fx.dir.write("phone.tmp", { 'o', 'l', 'd' });
    fx.in.slots[0] = slotWith("X", 1);
    std::vector<std::string> seen;
    faults::actAt(faults::Op::Replace, 1, [&] { seen = fixtures::listFolder(fx.dir.path()); });
    ASSERT_EQ(patch::patchInPlace(fx.request(true)).outcome, tw::Replacement::Ending::Done);
    faults::disarm();
    EXPECT_EQ(seen, (std::vector<std::string> { "phone.smg", "phone.tmp" }));
    EXPECT_EQ(fixtures::listFolder(fx.dir.path()), (std::vector<std::string> { "phone.Bak", "phone.smg" }));
}

// A name near the longest a folder takes still leaves room for staging, and
// its side files are as long as itself.
TEST(InPlacePatch, LongestNamesArePatched)
{
    const std::string name = std::string(251, 'p') + ".smg";
    Fixture fx(name);
    fx.in.slots[0] = slotWith("X", 1);
    ASSERT_EQ(patch::patchInPlace(fx.request(true)).outcome, tw::Replacement::Ending::Done);
    EXPECT_EQ(fixtures::listFolder(fx.dir.path()), (std::vector<std::string> { std::string(251, 'p') + ".Bak", name }));
}

// With a backup folder, the ".Bak" and the style backups go there.
TEST(InPlacePatch, BackupsGoToTheBackupFolder)
{
    Fixture fx;
    ::mkdir("kept", 0755);
    fx.in.slots[0] = slotWith("X", 1);
    auto r = fx.request(true);
    r.styleBackups[0] = cg15::textFieldOf("Moto");
    r.backupFolder = fx.dir.file("kept");
    EXPECT_EQ(patch::sideFilesOf(fx.path, r.backupFolder).backup, fx.dir.file("kept/phone.Bak"));
    ASSERT_EQ(patch::patchInPlace(r).outcome, tw::Replacement::Ending::Done);
    EXPECT_EQ(fixtures::listFolder(fx.dir.path()), (std::vector<std::string> { "kept", "phone.smg" }));
    EXPECT_EQ(fixtures::listFolder(fx.dir.file("kept")), (std::vector<std::string> { "Moto.sch", "phone.Bak" }));
    EXPECT_EQ(fixtures::readFile(fx.dir.file("kept/phone.Bak")), fx.original);
}

// What the options chosen write decides: edits that overlap or pass the end
// of the file are refused as a broken layout, an edit over a byte the load
// reads to accept the file (a pointer, the marker, the firmware name) in
// words that say which, by the patch and by the FPA script alike; a marker
// or a name in a region that nothing chosen writes is patched around.
TEST(InPlacePatch, WhatTheChosenOptionsWriteDecidesTheLayoutRefusal)
{
    const std::string patched = "patched";
    const std::string broken = tw::words::tr(texts::layoutBroken);
    const std::string overMarker = texts::editCoversLoaded(texts::LoadedField::DrmMarker, false);
    const std::string overName = texts::editCoversLoaded(texts::LoadedField::FirmwareName, false);
    const std::string overHeader = texts::editCoversLoaded(texts::LoadedField::Header, false);
    struct Case {
        const char* name;
        std::function<void(fixtures::Cg15Shape&)> shape;
        std::vector<int> slots;
        bool names, multiFont, blank;
        std::string patch; // the window's text of the refusal, or "patched"
        const char* line; // the command line's words, for a refusal
    };
    const Case cases[] = {
        { "marker in style 1's body, slot 1", [](auto& s) { s.markerPointer = uint16_t(s.styleTableOffset + 100); },
            { 1 }, false, false, false, overMarker,
            "phone.smg: its DRM marker at 0x465 lies where this patch writes the slot 1 style body; it cannot be "
            "patched" },
        { "marker in style 1's body, slot 2 only",
            [](auto& s) { s.markerPointer = uint16_t(s.styleTableOffset + 100); }, { 2 }, true, true, true, patched,
            nullptr },
        { "marker in style 2's kept head, slot 2",
            [](auto& s) { s.markerPointer = uint16_t(s.styleTableOffset + 264 + 3); }, { 2 }, true, true, true, patched,
            nullptr },
        { "firmware name in the MultiFont area, MultiFont on",
            [](auto& s) { s.firmwareNamePointer = uint16_t(s.nameTableOffset + 224); }, { 1 }, true, true, false,
            overName,
            "phone.smg: its firmware name at 0xB78 lies where this patch writes the MultiFont; it cannot be "
            "patched" },
        { "firmware name in the MultiFont area, MultiFont off",
            [](auto& s) { s.firmwareNamePointer = uint16_t(s.nameTableOffset + 224); }, { 1 }, true, false, true,
            patched, nullptr },
        { "marker in slot 3's name entry, names stored",
            [](auto& s) { s.markerPointer = uint16_t(s.nameTableOffset + 70); }, { 3 }, true, false, false, overMarker,
            "phone.smg: its DRM marker at 0xADB lies where this patch writes the slot 3 style name; it cannot be "
            "patched" },
        { "marker in slot 3's name entry, names not stored",
            [](auto& s) { s.markerPointer = uint16_t(s.nameTableOffset + 70); }, { 3 }, false, true, true, patched,
            nullptr },
        { "marker in slot 3's name entry, other slots' names",
            [](auto& s) { s.markerPointer = uint16_t(s.nameTableOffset + 70); }, { 1, 6 }, true, true, true, patched,
            nullptr },
        { "marker ends on the Blank Screen byte, Blank Screen on",
            [](auto& s) { s.markerPointer = uint16_t(s.blankScreenOffset - 3); }, { 1 }, true, true, true, overMarker,
            "phone.smg: its DRM marker at 0xC84 lies where this patch writes the Blank Screen; it cannot be "
            "patched" },
        { "marker ends on the Blank Screen byte, Blank Screen off",
            [](auto& s) { s.markerPointer = uint16_t(s.blankScreenOffset - 3); }, { 1 }, true, true, false, patched,
            nullptr },
        { "Blank Screen byte on the firmware name pointer", [](auto& s) { s.blankScreenOffset = 39; }, { 1 }, false,
            false, true, overHeader,
            "phone.smg: its header at 0x26 lies where this patch writes the Blank Screen; it cannot be patched" },
        { "name table over slot 6's tail, slots 1 and 6 with names",
            [](auto& s) { s.nameTableOffset = s.styleTableOffset + 1583; }, { 1, 6 }, true, false, false, broken,
            "phone.smg: its tables overlap or lie past its end; it cannot be patched" },
        { "name table over slot 6's tail, slot 1 with names",
            [](auto& s) { s.nameTableOffset = s.styleTableOffset + 1583; }, { 1 }, true, false, false, patched,
            nullptr },
        { "Blank Screen byte in the MultiFont area, both on",
            [](auto& s) { s.blankScreenOffset = s.nameTableOffset + 447; }, { 1 }, true, true, true, broken,
            "phone.smg: its tables overlap or lie past its end; it cannot be patched" },
        { "Blank Screen byte in the MultiFont area, Blank Screen only",
            [](auto& s) { s.blankScreenOffset = s.nameTableOffset + 447; }, { 1 }, true, false, true, patched,
            nullptr },
        { "Blank Screen byte past the end, Blank Screen on", [](auto& s) { s.blankScreenOffset = 4096; }, { 1 }, true,
            false, true, broken, "phone.smg: its tables overlap or lie past its end; it cannot be patched" },
        { "Blank Screen byte past the end, Blank Screen off", [](auto& s) { s.blankScreenOffset = 4096; }, { 1 }, true,
            true, false, patched, nullptr },
    };
    const Bytes multiFontFile = fixtures::multiFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fixtures::Cg15Shape shape;
        c.shape(shape);
        Fixture fx("phone.smg", shape);
        ASSERT_TRUE(cg15::checkMarker(*fx.file).present());
        std::map<int, patch::SlotInput> slots;
        for (const int k : c.slots) {
            slots[k] = slotWith("X" + std::to_string(k), uint8_t(k));
            fx.in.slots[size_t(k - 1)] = slots[k];
        }
        fx.in.storeNames = c.names;
        if (c.multiFont) {
            multifont::Data data {};
            std::copy_n(multiFontFile.begin() + 16, data.size(), data.begin());
            fx.in.multiFont = data;
        }
        fx.in.blankScreen = c.blank;
        const auto request = fx.request(false);
        // The refusal in the words of the command `step`.
        const auto refusalOf = [](commands::Step step, const std::function<void()>& f) {
            try {
                f();
            } catch (const Error& e) {
                const commands::ErrorWords words = commands::describe(commands::failureOf(e, "phone.smg", step));
                return std::pair(fixtures::windowText(e, step), words.line());
            }
            return std::pair(std::string("patched"), std::string());
        };
        const auto script = refusalOf(commands::Step::Scripting,
            [&] { fpa::write(request.layout, cg15::textFieldOf("fw"), request.plan, fx.dir.path()); });
        const auto patch = refusalOf(commands::Step::Patching, [&] { patch::patchInPlace(request); });
        EXPECT_EQ(patch.first, c.patch);
        if (c.patch == patched) {
            EXPECT_EQ(fixtures::readFile(fx.path),
                expectedPatch(fx.original, fx.shape, slots, c.names, c.multiFont ? &multiFontFile : nullptr, c.blank));
            EXPECT_EQ(script.first, patched);
            continue;
        }
        EXPECT_EQ(patch.second, c.line);
        // The script's words say that no script was made.
        const std::string scriptText = c.patch == broken ? std::string(tw::words::tr(texts::scriptLayoutBroken))
            : c.patch == overMarker                      ? texts::editCoversLoaded(texts::LoadedField::DrmMarker, true)
            : c.patch == overName ? texts::editCoversLoaded(texts::LoadedField::FirmwareName, true)
                                  : texts::editCoversLoaded(texts::LoadedField::Header, true);
        EXPECT_EQ(script.first, scriptText);
        EXPECT_EQ(fixtures::listFolder(fx.dir.path()), std::vector<std::string> { "phone.smg" });
        EXPECT_EQ(fixtures::readFile(fx.path), fx.original);
    }
}

// A real full disk: a small memory file system, where the system allows
// mounting one.
TEST(InPlacePatch, FullDiskStopsWithAWriteErrorAndKeepsTheFile)
{
    fixtures::TempDir dir;
    ::mkdir("small", 0755);
    if (::geteuid() != 0 || std::system("mount -t tmpfs -o size=64k tmpfs small 2>/dev/null") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here: the full-disk run is skipped";
    struct Unmount {
        ~Unmount() { (void)std::system("umount small"); }
    } unmount;
    fixtures::Cg15Shape shape;
    shape.size = 40 * 1024; // the file fits once, not twice
    const Bytes original = fixtures::cg15(shape);
    const std::string path = dir.write("small/phone.smg", original);
    std::optional<InputFile> file = InputFile::open(path);
    patch::PlanInputs in;
    in.offsets = cg15::readContents(*file).offsets;
    in.slots[0] = slotWith("X", 1);
    try {
        patch::patchInPlace(requestFor(*file, path, in, false));
        FAIL() << "patched on a full disk";
    } catch (const Error& e) {
        EXPECT_EQ(fixtures::windowText(e), "Stream write error");
    }
    EXPECT_EQ(fixtures::readFile(path), original);
    EXPECT_EQ(fixtures::listFolder(dir.file("small")), std::vector<std::string> { "phone.smg" });

    // The script of an FPA patch on the same full disk: whole or absent.
    std::vector<uint8_t> filler(24 * 1024, 0xAA);
    dir.write("small/filler", filler);
    ASSERT_EQ(::chdir("small"), 0);
    auto fpaPlan = patch::buildPlan(in);
    EXPECT_THROW(
        fpa::write(cg15::layoutOf(cg15::readContents(*file), file->size()), cg15::textFieldOf("fw"), fpaPlan), Error);
    EXPECT_FALSE(fixtures::exists("ColourStyle.fpa"));
    ASSERT_EQ(::chdir(".."), 0);
}

} // namespace
