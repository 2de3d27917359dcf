#include "commands/write_back.h"
#include "texts/texts.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::commands;

namespace
{

TEST(WriteBack, OnlyOverTheFileAsItWasLoaded)
{
    const FileStamp loaded { 4096, 1700000000123 };
    const struct {
        const char* name;
        FileStamp now;
        Outcome patch;
        bool write;
        const char* message;
    } cases[] = {
        { "unchanged", loaded, Outcome::Patched, true, tw::words::tr(texts::patched) },
        { "longer", { 4097, 1700000000123 }, Outcome::Patched, false, tw::words::tr(texts::fileChanged) },
        { "touched", { 4096, 1700000000124 }, Outcome::Patched, false, tw::words::tr(texts::fileChanged) },
        { "the patch kept its .tmp", loaded, Outcome::KeptAsTemp, false, tw::words::tr(texts::tempKept) },
    };
    for (const auto& c : cases) {
        const WriteBackCheck check = checkWriteBack(loaded, c.now, c.patch);
        EXPECT_EQ(check.write, c.write) << c.name;
        EXPECT_STREQ(check.message, c.message) << c.name;
    }
    EXPECT_EQ(refusalToWriteBack(loaded, loaded), nullptr);
    EXPECT_STREQ(refusalToWriteBack(loaded, { 0, 0 }), tw::words::tr(texts::fileChanged));
    EXPECT_STREQ(messageAfterWriteBack(true), tw::words::tr(texts::patched));
    EXPECT_STREQ(
        messageAfterWriteBack(false), tw::words::tr(texts::tempKept)); // the patched file is offered to save instead
}

} // namespace
