// FPA scripts read, checked, applied and undone: properties over every
// script the fpa command writes, and a table of hostile scripts with the
// exact refusal or report each gets.
#include "commands/error_words.h"
#include "commands/registry.h"
#include "commands/rows/request.h"
#include "patch/fpa_reader.h"
#include "patch/patch_errors.h"
#include "support/builders.h"
#include "support/commands_on_files.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::commands;
using fixtures::Bytes;

namespace
{

Report runRow(const char* name, const Json& request)
{
    Session session;
    return run(*rowNamed(name), session, request);
}

std::string text(const Bytes& b)
{
    return { b.begin(), b.end() };
}

Bytes bytes(const std::string& s)
{
    return { s.begin(), s.end() };
}

fpa::Script readText(const std::string& script)
{
    const Bytes b = bytes(script);
    return fpa::read(fpa::sourceOf(b), "t.fpa");
}

// ------------------------------------------------ properties of fpa's output

struct Options {
    std::vector<int> slots;
    bool multiFont = false;
    bool blankScreen = false;
};

std::string nameOf(const testing::TestParamInfo<Options>& info)
{
    std::string name = "slots";
    for (int k : info.param.slots)
        name += std::to_string(k);
    return name + (info.param.multiFont ? "MultiFont" : "") + (info.param.blankScreen ? "BlankScreen" : "");
}

std::vector<Options> everyOption()
{
    const std::vector<std::vector<int>> mixes { { 1 }, { 3 }, { 6 }, { 1, 6 }, { 2, 4, 5 }, { 1, 2, 3, 4, 5, 6 } };
    std::vector<Options> out;
    for (const auto& slots : mixes) {
        for (int bits = 0; bits < 4; ++bits)
            out.push_back({ slots, (bits & 1) != 0, (bits & 2) != 0 });
    }
    return out;
}

class FpaOutputs : public testing::TestWithParam<Options>
{
protected:
    FpaOutputs()
    {
        original = fixtures::cg15();
        dir.write("fw.smg", original);
        dir.write("MultiFontInfo.Data", fixtures::multiFont());
        for (int k : GetParam().slots)
            dir.write(
                "s" + std::to_string(k) + ".sch", fixtures::spColour("New " + std::to_string(k), uint8_t(0x30 + k)));
    }

    PatchRequest request(const std::string& cg15) const
    {
        PatchRequest r;
        r.cg15 = dir.file(cg15);
        for (int k : GetParam().slots)
            r.slots[size_t(k - 1)] = dir.file("s" + std::to_string(k) + ".sch");
        r.multiFont = GetParam().multiFont;
        r.multiFontFile = dir.file("MultiFontInfo.Data");
        r.blankScreen = GetParam().blankScreen;
        r.folder = dir.path();
        r.styleBackup = {};
        r.backupCg15 = false;
        r.storeNames = false;
        return r;
    }

    std::string scriptName() const
    {
        return dir.file(std::string("ColourStyle") + (GetParam().multiFont ? "+Multifont" : "")
            + (GetParam().blankScreen ? "+BlankScreen" : "") + ".fpa");
    }

    void apply(const std::string& script, const std::string& cg15) const
    {
        const Report r
            = runRow("apply-fpa", { { "script", script }, { "cg15", dir.file(cg15) }, { "backupCg15", false } });
        ASSERT_FALSE(r.failed());
        EXPECT_EQ(r.outcome, Outcome::Patched);
    }

    fixtures::TempDir dir;
    Bytes original;
};

TEST_P(FpaOutputs, CheckPassesApplyPatchesAndUndoTakesBack)
{
    PatchRequest r = request("fw.smg");
    r.undo = true;
    const Result written = fixtures::createFpa(r);
    ASSERT_EQ(written.written.size(), 2U);
    const std::string script = scriptName();
    const std::string undo = script.substr(0, script.size() - 4) + "-Undo.fpa";
    EXPECT_EQ(written.written[1].name.bytes, undo);

    // The script passes against the file it was made from.
    const Report checked = runRow("check-fpa", { { "script", script }, { "cg15", dir.file("fw.smg") } });
    EXPECT_FALSE(checked.failed()) << checked.text;
    EXPECT_TRUE(checked.document.at("passes").get<bool>());
    for (const Json& line : checked.document.at("lines"))
        EXPECT_FALSE(line.at("alreadyApplied").get<bool>());

    // Applied, it gives the bytes of a patch of the same slots, with the
    // style tails as they were (a script leaves them out; names are off).
    dir.write("patched.smg", original);
    fixtures::patchCg15(request("patched.smg"));
    Bytes expected = fixtures::readFile(dir.file("patched.smg"));
    for (int k : GetParam().slots) {
        const size_t tail = size_t(1024 + 264 * (k - 1) + 260);
        std::copy_n(original.begin() + long(tail), 4, expected.begin() + long(tail));
    }
    dir.write("applied.smg", original);
    apply(script, "applied.smg");
    const Bytes applied = fixtures::readFile(dir.file("applied.smg"));
    EXPECT_EQ(applied, expected);
    EXPECT_FALSE(fixtures::exists(dir.file("applied.Bak")));

    // Once applied, every line is there already; the undo gives back the
    // original byte for byte.
    const Report again = runRow("check-fpa", { { "script", script }, { "cg15", dir.file("applied.smg") } });
    for (const Json& line : again.document.at("lines"))
        EXPECT_TRUE(line.at("alreadyApplied").get<bool>());
    apply(undo, "applied.smg");
    EXPECT_EQ(fixtures::readFile(dir.file("applied.smg")), original);

    // The undo of the undo, taken against the patched file, is the script
    // itself with "Undo Undo " in its description.
    dir.write("again.smg", applied);
    const Json undoRequest { { "script", undo }, { "cg15", dir.file("again.smg") }, { "folder", dir.file("out") } };
    std::filesystem::create_directory(dir.file("out"));
    ASSERT_FALSE(runRow("undo-fpa", undoRequest).failed());
    std::string expectedScript = text(fixtures::readFile(script));
    expectedScript.replace(expectedScript.find("Description=") + 12, 0, "Undo Undo ");
    EXPECT_EQ(
        text(fixtures::readFile(dir.file("out/" + std::string(std::filesystem::path(undo).stem()) + "-Undo.fpa"))),
        expectedScript);
}

INSTANTIATE_TEST_SUITE_P(EveryOption, FpaOutputs, testing::ValuesIn(everyOption()), nameOf);

// ------------------------------------------------------------ what is read

const std::string header = "[Patch_Info]\r\nFirmware=TW_TEST_01\r\nApplyTo=CG15\r\n[Patch_Code]\r\n";

// What hand-edited scripts hold is read as the same lines.
TEST(FpaReader, ReadsWhatHandEditedScriptsHold)
{
    const std::string canonical = header + "408:0A0B\r\n\r\nC86:00";
    const std::string variants[] = {
        "[Patch_Info]\nFirmware=TW_TEST_01\nApplyTo=CG15\n[Patch_Code]\n408:0a0b\n\nc86:00\n",
        "\xEF\xBB\xBF; a comment\r\n[Patch_Info]\r\nApplyTo = CG15\r\nAuthor=me\r\n  Firmware =  TW_TEST_01  \r\n"
        "Colour=Blue\r\n[Patch_Code]\r\n; the body\r\n  408 : 0A0B  \r\nC86:00\r\n",
        "[patch_info]\r\nfirmware=TW_TEST_01\r\napplyto=CG15\r\n[ Patch_Code ]\r\n0000408:0A0B\r\nC86:\t00",
    };
    const fpa::Script expected = readText(canonical);
    for (const std::string& v : variants) {
        const fpa::Script s = readText(v);
        ASSERT_EQ(s.lines.size(), 2U) << v;
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(s.lines[i].offset, expected.lines[i].offset) << v;
            EXPECT_EQ(s.lines[i].length, expected.lines[i].length) << v;
            EXPECT_EQ(s.lines[i].crc32, expected.lines[i].crc32) << v;
        }
        ASSERT_TRUE(s.firmware);
        EXPECT_EQ(s.firmware->value, "TW_TEST_01");
        ASSERT_TRUE(s.applyTo);
        EXPECT_EQ(s.applyTo->value, "CG15");
    }
}

// A script rewritten after it was read, in place and to the same length,
// gives bytes again only where they are still the ones read and checked.
TEST(FpaReader, BytesReadAgainAreThoseReadOrNone)
{
    const Bytes read = bytes(header + "408:0A0B\r\n");
    const fpa::Script script = fpa::read(fpa::sourceOf(read), "t.fpa");
    ASSERT_EQ(script.lines.size(), 1U);
    EXPECT_EQ(fpa::bytesOf(fpa::sourceOf(read), script.lines[0]), (Bytes { 0x0A, 0x0B }));
    const Bytes rewritten = bytes(header + "408:0A0C\r\n");
    try {
        (void)fpa::bytesOf(fpa::sourceOf(rewritten), script.lines[0]);
        ADD_FAILURE() << "the rewritten bytes were given";
    } catch (const Error& e) {
        EXPECT_EQ(e.reason<tw::patch::PatchReason>(), tw::patch::PatchReason::ScriptChanged);
    }
}

struct Malformed {
    const char* name;
    std::string script;
    fpa::ScriptReason reason;
    int64_t line;
    int64_t column;
    std::string words; // the command line's line
};

class HostileScripts : public testing::TestWithParam<Malformed>
{
};

TEST_P(HostileScripts, AreRefusedNamingLineAndColumn)
{
    const Malformed& m = GetParam();
    fixtures::TempDir dir;
    const Bytes cg15 = fixtures::cg15();
    dir.write("fw.smg", cg15);
    const std::string script = dir.write("bad.fpa", bytes(m.script));
    try {
        (void)fpa::read(fpa::sourceOf(bytes(m.script)), script);
        FAIL() << "read " << m.name;
    } catch (const Error& e) {
        EXPECT_EQ(e.reason<fpa::ScriptReason>(), m.reason);
        EXPECT_EQ(e.values().at, m.line);
        EXPECT_EQ(e.values().needed, m.column);
    }
    // Every command refuses it alike, and writes nothing.
    for (const char* command : { "check-fpa", "apply-fpa", "undo-fpa" }) {
        try {
            runRow(command, { { "script", "bad.fpa" }, { "cg15", "fw.smg" } });
            ADD_FAILURE() << command;
        } catch (const Failure& f) {
            const std::string line = describe(f).line();
            EXPECT_EQ(line.substr(0, m.words.size()), m.words) << command;
        }
    }
    EXPECT_EQ(fixtures::readFile(dir.file("fw.smg")), cg15);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "bad.fpa", "fw.smg" }));
}

using R = fpa::ScriptReason;
INSTANTIATE_TEST_SUITE_P(Malformed, HostileScripts,
    testing::Values(Malformed { "OddDigits", header + "408:0A0\r\n", R::OddDigits, 5, 7,
                        "bad.fpa: not an FPA script: line 5, column 7: an odd number of hex digits" },
        Malformed { "NotHex", header + "408:0A0G\r\n", R::NotHex, 5, 8,
            "bad.fpa: not an FPA script: line 5, column 8: not a hex digit: \"G\"" },
        Malformed { "SpaceInsideHex", header + "408:0A 0B\r\n", R::NotHex, 5, 7,
            "bad.fpa: not an FPA script: line 5, column 7: not a hex digit: a space" },
        Malformed { "SpaceInsideOffset", header + "4 08:0A\r\n", R::NotHex, 5, 2,
            "bad.fpa: not an FPA script: line 5, column 2: not a hex digit: a space" },
        // The bad byte lies past what the reader keeps of a line's text.
        Malformed { "NotHexFarIntoALongOffset", header + std::string(300, '7') + "-8:0A\r\n", R::NotHex, 5, 301,
            "bad.fpa: not an FPA script: line 5, column 301: not a hex digit: \"-\"" },
        Malformed { "TabFarIntoALongOffset", header + std::string(300, '7') + "\t8:0A\r\n", R::NotHex, 5, 301,
            "bad.fpa: not an FPA script: line 5, column 301: not a hex digit: a tab" },
        Malformed { "EmptyKey", "[Patch_Info]\r\n = x\r\n[Patch_Code]\r\n408:00", R::NotUnderstood, 2, 2,
            "bad.fpa: not an FPA script: line 2, column 2:" },
        Malformed { "TrailingJunk", header + "408:0A0B ;x\r\n", R::NotHex, 5, 10,
            "bad.fpa: not an FPA script: line 5, column 10: not a hex digit: \";\"" },
        Malformed { "NotHexOffset", header + "4X8:0A\r\n", R::NotHex, 5, 2,
            "bad.fpa: not an FPA script: line 5, column 2: not a hex digit: \"X\"" },
        Malformed { "ControlByte", header + "408:0A\x01\r\n", R::NotHex, 5, 7,
            "bad.fpa: not an FPA script: line 5, column 7: not a hex digit: byte 01" },
        Malformed { "OffsetPastLimit", header + "80000000:00\r\n", R::PastOffsetLimit, 5, 1,
            "bad.fpa: not an FPA script: line 5, column 1: it writes past offset 0x7FFFFFFF" },
        Malformed { "LastBytePastLimit", header + "7FFFFFFF:0001\r\n", R::PastOffsetLimit, 5, 12,
            "bad.fpa: not an FPA script: line 5, column 12: it writes past offset 0x7FFFFFFF" },
        Malformed { "LongOffset", header + "000000000000000000408:00\r\n7FFFFFFFFFFFFFFFF:00\r\n", R::PastOffsetLimit,
            6, 1, "bad.fpa: not an FPA script: line 6, column 1:" },
        Malformed { "PatchLineInInfo", "[Patch_Info]\r\n408:00\r\n[Patch_Code]\r\nC86:00", R::OutsidePatchCode, 2, 1,
            "bad.fpa: not an FPA script: line 2, column 1: a patch line outside [Patch_Code]" },
        Malformed { "PatchLineFirst", "408:00\r\n[Patch_Code]\r\n", R::OutsidePatchCode, 1, 1,
            "bad.fpa: not an FPA script: line 1, column 1:" },
        Malformed { "NoPatchCode", "[Patch_Info]\r\nFirmware=X\r\n", R::NoPatchCode, 2, 0,
            "bad.fpa: not an FPA script: in its 2 lines: no [Patch_Code] section" },
        Malformed { "EmptyPatchCode", header + "; nothing\r\n", R::NoPatchLines, 5, 0,
            "bad.fpa: not an FPA script: in its 5 lines: no patch line in [Patch_Code]" },
        Malformed { "SameByteTwice", header + "408:0A0B0C\r\nC86:00\r\n40A:FF\r\n", R::SameByteTwice, 7, 1,
            "bad.fpa: not an FPA script: line 7, column 1: it writes a byte that line 5 writes too" },
        Malformed { "SameOffsetTwice", header + "C86:00\r\n  C86:00\r\n", R::SameByteTwice, 6, 3,
            "bad.fpa: not an FPA script: line 6, column 3: it writes a byte that line 5 writes too" },
        Malformed { "NoBytes", header + "408:\r\n", R::NoBytes, 5, 5,
            "bad.fpa: not an FPA script: line 5, column 5: a patch line without bytes" },
        Malformed { "KeyInPatchCode", header + "Firmware=X\r\n", R::NotUnderstood, 5, 1,
            "bad.fpa: not an FPA script: line 5, column 1: neither a comment, a section, a key nor a patch line" },
        Malformed { "Stray", header + "408:00\r\nhello\r\n", R::NotUnderstood, 6, 1,
            "bad.fpa: not an FPA script: line 6, column 1:" },
        Malformed { "OpenSection", "[Patch_Code\r\n408:00", R::NotUnderstood, 1, 1,
            "bad.fpa: not an FPA script: line 1, column 1:" },
        Malformed { "FirmwareTwice", "[Patch_Info]\r\nFirmware=A\r\n firmware=B\r\n[Patch_Code]\r\n408:00", R::KeyTwice,
            3, 2, "bad.fpa: not an FPA script: line 3, column 2: firmware= is given twice" }),
    [](const testing::TestParamInfo<Malformed>& c) { return std::string(c.param.name); });

// -------------------------------------------------- scripts that do not suit

struct Unfit {
    const char* name;
    std::string script;
    std::vector<std::string> faults; // the lines told, in order
    bool forceApplies;
};

class UnfitScripts : public testing::TestWithParam<Unfit>
{
};

// check-fpa reports them and fails; apply-fpa refuses them with the same
// reason and writes nothing, and with force applies all but a line past
// the end of the file.
TEST_P(UnfitScripts, AreReportedAndRefused)
{
    const Unfit& u = GetParam();
    fixtures::TempDir dir;
    const Bytes cg15 = fixtures::cg15();
    dir.write("fw.smg", cg15);
    dir.write("u.fpa", bytes(u.script));
    const Report checked = runRow("check-fpa", { { "script", "u.fpa" }, { "cg15", "fw.smg" } });
    EXPECT_FALSE(checked.document.at("passes").get<bool>());
    std::vector<std::string> told;
    for (const ToldFailure& f : checked.failures)
        told.push_back(f.line);
    EXPECT_EQ(told, u.faults);
    EXPECT_FALSE(checked.text.empty());

    try {
        runRow("apply-fpa", { { "script", "u.fpa" }, { "cg15", "fw.smg" } });
        ADD_FAILURE() << "applied";
    } catch (const Failure& f) {
        EXPECT_EQ(describe(f).line().substr(0, u.faults[0].size()), u.faults[0]);
    }
    EXPECT_EQ(fixtures::readFile(dir.file("fw.smg")), cg15);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "fw.smg", "u.fpa" }));

    const Json forced { { "script", "u.fpa" }, { "cg15", "fw.smg" }, { "force", true } };
    if (u.forceApplies) {
        EXPECT_FALSE(runRow("apply-fpa", forced).failed());
        EXPECT_NE(fixtures::readFile(dir.file("fw.smg")), cg15);
        EXPECT_EQ(fixtures::readFile(dir.file("fw.Bak")), cg15);
    } else {
        EXPECT_THROW(runRow("apply-fpa", forced), Failure);
        EXPECT_EQ(fixtures::readFile(dir.file("fw.smg")), cg15);
    }
}

INSTANTIATE_TEST_SUITE_P(Unfit, UnfitScripts,
    testing::Values(
        Unfit { "Header", header + "408:00\r\n10:0000\r\n",
            { "u.fpa: line 6 writes outside the style bodies, the MultiFont area and the Blank Screen byte" }, true },
        Unfit { "StyleTail", header + "504:00\r\n",
            { "u.fpa: line 5 writes outside the style bodies, the MultiFont area and the Blank Screen byte" }, true },
        Unfit { "DrmMarker", header + "C9:000000\r\n",
            { "u.fpa: line 5 writes over the DRM marker or the firmware name",
                "u.fpa: line 5 writes outside the style bodies, the MultiFont area and the Blank Screen byte" },
            true },
        Unfit {
            "PastTheEnd", header + "FFF:0000\r\n", { "u.fpa: line 5 writes past the end of the CG15 file" }, false },
        Unfit { "AnotherFirmware", "[Patch_Info]\r\nFirmware=V3XX_OTHER\r\nApplyTo=CG15\r\n[Patch_Code]\r\n408:00",
            { "u.fpa: it is made for another firmware: Firmware=V3XX_OTHER" }, true },
        Unfit { "LowerCaseFirmware", "[Patch_Info]\r\nFirmware=tw_test_01\r\nApplyTo=CG15\r\n[Patch_Code]\r\n408:00",
            { "u.fpa: it is made for another firmware: Firmware=tw_test_01" }, true },
        Unfit { "NoFirmware", "[Patch_Info]\r\nApplyTo=CG15\r\n[Patch_Code]\r\n408:00",
            { "u.fpa: it names no firmware (no Firmware= line)" }, true },
        Unfit { "AnotherTarget", "[Patch_Info]\r\nFirmware=TW_TEST_01\r\nApplyTo=MAIN\r\n[Patch_Code]\r\n408:00",
            { "u.fpa: it is not for a CG15 file: ApplyTo=MAIN" }, true }),
    [](const testing::TestParamInfo<Unfit>& c) { return std::string(c.param.name); });

// Each line is mapped onto the structures it overlaps.
TEST(FpaCheck, NamesWhereEachLineLands)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("A", 0x41));
    std::string body;
    for (int i = 0; i < 252; ++i)
        body += "41";
    dir.write("s.fpa",
        bytes(header + "408:" + body + "\r\n" + "520:00\r\n" + "A94:0000\r\n" + "B80:00\r\n" + "C86:00\r\n"
            + "402:0000\r\n" + "C90:00\r\n"));
    const Report r = runRow("check-fpa", { { "script", "s.fpa" }, { "cg15", "fw.smg" }, { "styles", { "a.sch" } } });
    const Json& lines = r.document.at("lines");
    ASSERT_EQ(lines.size(), 7U);
    auto region = [&](size_t i) { return lines[i].at("region").get<std::string>(); };
    EXPECT_EQ(region(0), "styleBody");
    EXPECT_TRUE(lines[0].at("whole").get<bool>());
    EXPECT_EQ(lines[0].at("matches")[0].at("text"), "a.sch");
    EXPECT_EQ(lines[0].at("new").at("first"), "4141414141414141... (252 bytes)");
    EXPECT_EQ(region(1), "styleBody");
    EXPECT_EQ(lines[1].at("slot"), 2);
    EXPECT_FALSE(lines[1].at("whole").get<bool>());
    EXPECT_EQ(region(2), "elsewhere");
    EXPECT_EQ(lines[2].at("overlaps")[0].at("structure"), "nameEntry");
    EXPECT_EQ(region(3), "multiFont");
    EXPECT_EQ(region(4), "blankScreen");
    EXPECT_EQ(lines[5].at("overlaps")[0].at("structure"), "stringId");
    EXPECT_EQ(lines[5].at("overlaps")[0].at("slot"), 1);
    EXPECT_EQ(lines[6].at("overlaps")[0].at("structure"), "pastStyleTable");
    EXPECT_NE(r.text.find("slot 1 style body            "), std::string::npos) << r.text;
    EXPECT_NE(r.text.find("matches a.sch"), std::string::npos);
}

// The undo keeps everything of the script but the bytes and the
// description: a byte order mark, line ends, spacing, a last line without
// an end, keys it does not know.
TEST(FpaUndo, KeepsTheScriptButItsBytes)
{
    fixtures::TempDir dir;
    const Bytes cg15 = fixtures::cg15();
    dir.write("fw.smg", cg15);
    const std::string script
        = "\xEF\xBB\xBF; mine\n[Patch_Info]\nDescription = Blue \nX=1\n[Patch_Code]\n 408 : aabb \n\nc86:ff";
    dir.write("mine.fpa", bytes(script));
    const Report r = runRow("undo-fpa", { { "script", "mine.fpa" }, { "cg15", "fw.smg" } });
    ASSERT_FALSE(r.failed());
    auto hex = [&](size_t at) { return cg15::hex(cg15[at], 2); };
    const std::string expected
        = "\xEF\xBB\xBF; mine\n[Patch_Info]\nDescription = Undo Blue \nX=1\n[Patch_Code]\n 408 : " + hex(0x408)
        + hex(0x409) + " \n\nc86:" + hex(0xC86);
    EXPECT_EQ(text(fixtures::readFile(dir.file("mine-Undo.fpa"))), expected);

    // Without a description there is none to mark.
    dir.write("bare.fpa", bytes("[Patch_Code]\r\nC86:00\r\n"));
    runRow("undo-fpa", { { "script", "bare.fpa" }, { "cg15", "fw.smg" } });
    EXPECT_EQ(text(fixtures::readFile(dir.file("bare-Undo.fpa"))), "[Patch_Code]\r\nC86:" + hex(0xC86) + "\r\n");
}

// An undo is never written over its script or the CG15 file.
TEST(FpaUndo, NeverReplacesAnInput)
{
    fixtures::TempDir dir;
    dir.write("x.fpa", bytes(header + "C86:00"));
    const Bytes cg15 = fixtures::cg15();
    dir.write("x-Undo.fpa", cg15);
    EXPECT_THROW(runRow("undo-fpa", { { "script", "x.fpa" }, { "cg15", "x-Undo.fpa" } }), Failure);
    EXPECT_EQ(fixtures::readFile(dir.file("x-Undo.fpa")), cg15);
    EXPECT_EQ(fixtures::listFolder(dir.path()), (std::vector<std::string> { "x-Undo.fpa", "x.fpa" }));
}

// A line past the end of the file has no bytes to take back.
TEST(FpaUndo, RefusesALinePastTheEnd)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("x.fpa", bytes(header + "C86:00\r\nFFF:0000"));
    try {
        runRow("undo-fpa", { { "script", "x.fpa" }, { "cg15", "fw.smg" } });
        ADD_FAILURE();
    } catch (const Failure& f) {
        EXPECT_EQ(describe(f).line(), "x.fpa: line 6 writes past the end of the CG15 file: nothing was written");
    }
    EXPECT_FALSE(fixtures::exists(dir.file("x-Undo.fpa")));
}

} // namespace
