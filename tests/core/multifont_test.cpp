#include "fileio/error.h"
#include "patch/multifont.h"
#include "support/error_text.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace tw;

namespace
{

TEST(MultiFont, AvailabilityIsSilentAboutUnusableFiles)
{
    fixtures::TempDir dir;
    EXPECT_FALSE(multifont::isAvailable()); // no file
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 13));
    EXPECT_TRUE(multifont::isAvailable()); // the signature is all the test reads
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 240, "mFD"));
    EXPECT_FALSE(multifont::isAvailable());
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 12));
    EXPECT_FALSE(multifont::isAvailable()); // too short to test: unusable, no error
    if (::geteuid() != 0) {
        dir.write("MultiFontInfo.Data", fixtures::multiFont());
        ::chmod("MultiFontInfo.Data", 0);
        EXPECT_FALSE(multifont::isAvailable());
    }
}

TEST(MultiFont, AFolderOfThatNameDoesNotCount)
{
    fixtures::TempDir dir;
    ::mkdir("MultiFontInfo.Data", 0755);
    EXPECT_FALSE(multifont::isAvailable());
}

TEST(MultiFont, ReadsTheDataAndNamesItsErrors)
{
    fixtures::TempDir dir;
    try {
        multifont::readData();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(fixtures::windowText(e), "Unable to open file \"MultiFontInfo.Data\"");
    }
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 239));
    try {
        multifont::readData();
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(fixtures::windowText(e), "Stream read error");
    }
    dir.write("MultiFontInfo.Data", fixtures::multiFont(0x40, 300));
    const multifont::Data data = multifont::readData();
    EXPECT_EQ(data.front(), 0x40);
    EXPECT_EQ(data.back(), uint8_t(0x40 + 223));
}

} // namespace
