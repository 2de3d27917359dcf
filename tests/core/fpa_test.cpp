#include "fileio/error.h"
#include "fileio/faults.h"
#include "patch/fpa.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace tw;

namespace
{

// Gives the text up to the first code line: 17 line ends, a number the line counts below build on.
std::string header(const std::string& firmware, const std::string& description)
{
    return "; Works only on RSA unprotected firmwares\r\n\r\n; Apply By FlashBackup v3.02\r\n\r\n[Patch_Info]\r\n\r\n"
           "RequiredPatcher=3.02\r\n\r\nFirmware="
        + firmware + "\r\n\r\nDescription=" + description
        + "\r\n\r\nAuthor=Zedevevid CG15 Patch Program\r\n\r\nApplyTo=CG15\r\n\r\n[Patch_Code]\r\n";
}

std::string repeat(const std::string& s, int n)
{
    std::string out;
    while (n-- > 0)
        out += s;
    return out;
}

patch::PlanInputs inputs(cg15::Offsets o)
{
    patch::PlanInputs in;
    in.offsets = o;
    in.storeNames = false;
    return in;
}

// Where a load of a file with these offsets found everything: marker and
// firmware name in the header's usual place, the file ending past the tables.
cg15::Layout layoutOf(cg15::Offsets o)
{
    return { o, 201, 304, int64_t(o.blankScreenOffset) + 16 };
}

patch::SlotInput body(uint8_t b)
{
    patch::SlotInput s;
    s.body.fill(b);
    return s;
}

TEST(FpaScript, WorkedExample)
{
    auto in = inputs({ 0x2A5C0, 0x2B000, 0x2C00B });
    in.slots[1] = body(0x7F);
    in.blankScreen = true;
    const auto plan = patch::buildPlan(in);
    EXPECT_EQ(fpa::fileName(false, true), "ColourStyle+BlankScreen.fpa");
    // Slot index 1 starts one record of 264 bytes in, and its body 8 bytes further: 0x2A5C0 +
    // 0x108 + 8 = 0x2A6D0. An empty line parts the styles from the next section.
    const std::string expected = header("XY_TEST_01", "Colour Style Patch + Blank Screen Patch")
        + "2A6D0:" + repeat("7F", 252) + "\r\n\r\n2C00B:00";
    EXPECT_EQ(fpa::script(cg15::textFieldOf("xy_test_01"), plan), expected);
}

TEST(FpaScript, AllSlotsAndBothOptionsMake27Lines)
{
    auto in = inputs({ 0x400, 0x1000, 0x1400 });
    for (size_t k = 0; k < 6; ++k)
        in.slots[k] = body(uint8_t(0xA0 + k));
    in.multiFont = multifont::Data {};
    for (size_t i = 0; i < 224; ++i)
        (*in.multiFont)[i] = uint8_t(i);
    in.blankScreen = true;
    in.storeNames = true; // names are never part of a script
    const std::string text = fpa::script(cg15::textFieldOf("fw"), patch::buildPlan(in));

    std::string mf;
    for (int i = 0; i < 224; ++i)
        mf += cg15::hex(uint64_t(i), 2);
    std::string expected = header("FW", "Colour Style Patch + MultiFont Patch + Blank Screen Patch");
    for (int k = 0; k < 6; ++k)
        expected
            += cg15::hex(uint64_t(0x400 + 8 + 264 * k)) + ":" + repeat(cg15::hex(uint64_t(0xA0 + k)), 252) + "\r\n";
    expected += "\r\n10E0:" + mf + "\r\n\r\n1400:00";
    EXPECT_EQ(text, expected);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 26); // 27 lines, the last without an end
}

TEST(FpaScript, SlotsOneAndSixFollowEachOther)
{
    auto in = inputs({ 0x10, 0x1000, 0x2000 });
    in.slots[0] = body(1);
    in.slots[5] = body(6);
    const std::string text = fpa::script(cg15::textFieldOf(""), patch::buildPlan(in));
    // The unused slots between leave no gap in the text; the second address is 0x10 + 8 + 5 * 264
    // = 0x540. With no later section the script ends in a line end.
    const std::string expected
        = header("", "Colour Style Patch") + "18:" + repeat("01", 252) + "\r\n540:" + repeat("06", 252) + "\r\n";
    EXPECT_EQ(text, expected);
}

TEST(FpaScript, FirmwareNameIsUpperCasedAndCannotBreakItsLine)
{
    auto in = inputs({ 0x10, 0x1000, 0x2000 });
    in.slots[0] = body(1);
    cg15::Text21 name = cg15::textFieldOf("ab\r\n[x]\xE9z1");
    const std::string text = fpa::script(name, patch::buildPlan(in));
    // CR and LF each turn into a question mark, so the name cannot start a new line; the byte 0xE9
    // is not an ASCII letter and stays.
    EXPECT_NE(text.find("\r\nFirmware=AB??[X]\xE9Z1\r\n"), std::string::npos);
    // 17 from the header and one after the style line; a line feed let through from the name would
    // make 19.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
}

TEST(FpaWrite, WholeOrAbsent)
{
    fixtures::TempDir dir;
    dir.write("ColourStyle.fpa", { 'o', 'l', 'd' });
    const cg15::Offsets offsets { 0x400, 0x1000, 0x2000 };
    auto in = inputs(offsets);
    in.slots[0] = body(1);
    const auto plan = patch::buildPlan(in);
    const std::pair<faults::Op, const char*> steps[] = {
        { faults::Op::Create, "Unable to create file \"ColourStyle.fpa\"" },
        { faults::Op::Write, "Stream write error" },
        { faults::Op::Flush, "Stream write error" },
        { faults::Op::Rename, "Unable to create file \"ColourStyle.fpa\"" },
    };
    for (const auto& [op, text] : steps) {
        faults::failNth(op, 1);
        try {
            fpa::write(layoutOf(offsets), cg15::textFieldOf("fw"), plan);
            ADD_FAILURE() << "written despite the fault";
        } catch (const Error& e) {
            EXPECT_EQ(fixtures::windowText(e), text);
        }
        faults::disarm();
        EXPECT_EQ(fixtures::readFile("ColourStyle.fpa"), (fixtures::Bytes { 'o', 'l', 'd' }));
        EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "ColourStyle.fpa" });
    }
    EXPECT_EQ(fpa::write(layoutOf(offsets), cg15::textFieldOf("fw"), plan), "ColourStyle.fpa");
    const auto written = fixtures::readFile("ColourStyle.fpa");
    EXPECT_EQ(std::string(written.begin(), written.end()), fpa::script(cg15::textFieldOf("fw"), plan));
}

} // namespace
