#include "commands/offered_files.h"

#include "commands/report_text.h"

#include <gtest/gtest.h>

using namespace tw::commands;

namespace
{

WrittenFile written(FileRole role, int slot, const std::string& path)
{
    return { role, slot, pathName(path) };
}

// Holds the fields that are compared as a whole; path and copyOfCg15 are checked on their own. The
// defaulted operator== lets entire vectors be compared, so a missing, extra or misplaced file
// fails as well.
struct Offered {
    FileRole role;
    int slot;
    std::string name;
    std::string offeredName;
    bool operator==(const Offered&) const = default;
};

std::vector<Offered> offered(const std::vector<WrittenFile>& files)
{
    std::vector<Offered> out;
    for (const OfferedFile& f : offeredFiles(files))
        out.push_back({ f.role, f.slot, f.name, f.offeredName });
    return out;
}

TEST(OfferedFiles, MainFileFirstThenItsBackupThenTheOldStylesBySlot)
{
    // In the order a patch writes them: style backups, the ".Bak", the file.
    const std::vector<WrittenFile> patch = {
        written(FileRole::StyleBackup, 2, "Silver.sch"),
        written(FileRole::StyleBackup, 5, "/w/Tangy.sch"),
        written(FileRole::Cg15Backup, 0, "/cg15-1/fw.Bak"),
        written(FileRole::Patched, 0, "/cg15-1/fw.smg"),
    };
    const std::vector<Offered> expected = {
        { FileRole::Patched, 0, "fw.smg", "fw.smg" },
        { FileRole::Cg15Backup, 0, "fw.Bak", "fw.Bak" },
        { FileRole::StyleBackup, 2, "Silver.sch", "Silver.sch" },
        { FileRole::StyleBackup, 5, "Tangy.sch", "Tangy.sch" },
    };
    EXPECT_EQ(offered(patch), expected);

    const std::vector<OfferedFile> files = offeredFiles(patch);
    EXPECT_EQ(files[0].path.bytes, "/cg15-1/fw.smg");
    EXPECT_FALSE(files[0].copyOfCg15);
    EXPECT_TRUE(files[1].copyOfCg15);

    const std::vector<Offered> temp = { { FileRole::Temp, 0, "fw.tmp", "fw.tmp" } };
    EXPECT_EQ(offered({ written(FileRole::Temp, 0, "fw.tmp") }), temp);
    const std::vector<Offered> script = { { FileRole::Script, 0, "ColourStyle.fpa", "ColourStyle.fpa" } };
    EXPECT_EQ(offered({ written(FileRole::Script, 0, "./ColourStyle.fpa") }), script);
}

TEST(OfferedFiles, ANameWrittenTwiceIsOneFileTheLaterOne)
{
    const std::vector<WrittenFile> patch = {
        written(FileRole::StyleBackup, 1, "Moto.sch"),
        written(FileRole::StyleBackup, 3, "Moto.sch"),
        written(FileRole::StyleBackup, 4, "moto.sch"), // another name: case counts
        written(FileRole::Patched, 0, "fw.smg"),
    };
    // Slots 1 and 3 both wrote "Moto.sch", so the entry of slot 1 goes and slot 3 stands for the
    // file.
    const std::vector<Offered> expected = {
        { FileRole::Patched, 0, "fw.smg", "fw.smg" },
        { FileRole::StyleBackup, 3, "Moto.sch", "Moto.sch" },
        { FileRole::StyleBackup, 4, "moto.sch", "moto.sch" },
    };
    EXPECT_EQ(offered(patch), expected);
}

TEST(OfferedFiles, OfferedUnderANameEverySystemKeeps)
{
    const struct {
        std::string path;
        std::string name; // shown
        std::string offeredName;
    } cases[] = {
        { " Moto.sch", " Moto.sch", "_Moto.sch" }, { "/w/..sch", "..sch", "_.sch" },
        { "CON.sch", "CON.sch", "_CON.sch" }, { "a:b?.sch", "a:b?.sch", "a_b_.sch" },
        { "Caf\xE9.sch", "Caf\xC3\xA9.sch", "Caf\xC3\xA9.sch" }, // a Latin-1 style name, shown and offered as text
    };
    for (const auto& c : cases) {
        const std::vector<OfferedFile> files = offeredFiles({ written(FileRole::StyleBackup, 1, c.path) });
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(files[0].path.bytes, c.path);
        EXPECT_EQ(files[0].name, c.name);
        EXPECT_EQ(files[0].offeredName, c.offeredName) << c.path;
        EXPECT_EQ(offeredNameOf(pathName(c.path)), c.offeredName);
    }
}

// A style backup numbered for a name alike but for case keeps why, through
// the offered file, into the words the page shows beside it.
TEST(OfferedFiles, ANumberedStyleBackupSaysWhyInItsRole)
{
    WrittenFile numbered = written(FileRole::StyleBackup, 2, "TWIN (2).sch");
    numbered.sameButCaseAs = 1;
    const std::vector<OfferedFile> files = offeredFiles({ written(FileRole::StyleBackup, 1, "Twin.sch"), numbered });
    ASSERT_EQ(files.size(), 2U);
    EXPECT_EQ(
        text::roleWords(files[0].role, files[0].slot, "Twin", files[0].sameButCaseAs), "old style of slot 1, Twin");
    EXPECT_EQ(text::roleWords(files[1].role, files[1].slot, "TWIN", files[1].sameButCaseAs),
        "old style of slot 2, TWIN; numbered: its name differs from slot 1's in case alone");
}

} // namespace
