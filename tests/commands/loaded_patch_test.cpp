/*
 * Checks the patch and script commands as run on loaded files, and the test made before a patched
 * file is written back over the one it was loaded from. refusalBefore tells whether a command may
 * start, and patchLoaded and createFpaLoaded give the same refusals as their outcome. After a
 * patch, checkWriteBack compares the file's stamp at loading with its present one and takes the
 * patch's outcome into account.
 */
#include "commands/loaded_patch.h"
#include "commands/write_back.h"
#include "patch/in_place.h"
#include "support/builders.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

using namespace tw;
using namespace tw::commands;

namespace
{

PatchRequest requestOf(const std::string& cg15, std::initializer_list<int> slots)
{
    PatchRequest r;
    r.cg15 = cg15;
    for (int k : slots)
        r.slots[size_t(k - 1)] = SlotChoice { "a.sch", true };
    return r;
}

TEST(LoadedPatch, RefusedWithoutACg15FileOrASlot)
{
    const struct {
        std::string cg15;
        std::initializer_list<int> slots;
        bool runs;
    } cases[] = {
        { "", {}, false },
        { "", { 1 }, false }, // slots alone never make a patch
        { "fw.smg", {}, false },
        { "fw.smg", { 6 }, true },
    };
    for (const auto& c : cases) {
        const PatchRequest r = requestOf(c.cg15, c.slots);
        // No refusal is std::nullopt. The same request is put to both commands, which agree on
        // when to refuse but each name their own outcome.
        EXPECT_EQ(
            refusalBefore(Command::Patch, r), c.runs ? std::nullopt : std::optional<Outcome>(Outcome::NothingToPatch));
        EXPECT_EQ(
            refusalBefore(Command::Fpa, r), c.runs ? std::nullopt : std::optional<Outcome>(Outcome::NothingForFpa));
    }
}

TEST(LoadedPatch, ARefusalReadsAndWritesNothing)
{
    fixtures::TempDir dir;
    dir.write("a.sch", fixtures::spColour("Alpha"));
    // a.sch exists and slot 1 names it, so the absent CG15 file is the reason for the refusal.
    const Result patch = patchLoaded(requestOf("", { 1 }));
    EXPECT_EQ(patch.outcome, Outcome::NothingToPatch);
    EXPECT_STREQ(patch.message, messages::nothingToPatch);
    EXPECT_TRUE(patch.written.empty());
    const Result fpa = createFpaLoaded(requestOf("", { 1 }));
    EXPECT_EQ(fpa.outcome, Outcome::NothingForFpa);
    EXPECT_STREQ(fpa.message, messages::nothingForFpa);
    EXPECT_EQ(fixtures::listFolder("."), std::vector<std::string> { "a.sch" });
}

TEST(LoadedPatch, RunsTheCommandOnWhatIsLoaded)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("a.sch", fixtures::spColour("Alpha"));
    EXPECT_EQ(createFpaLoaded(requestOf("fw.smg", { 2 })).outcome, Outcome::FpaCreated);
    EXPECT_EQ(patchLoaded(requestOf("fw.smg", { 2 })).outcome, Outcome::Patched);
}

TEST(WriteBack, OnlyOverTheFileAsItWasLoaded)
{
    // Size first, then the time of change; a difference of one in either is enough to refuse the
    // write. An unchanged file does not suffice: if the patch kept its .tmp, nothing is written
    // either.
    const FileStamp loaded { 4096, 1700000000123 };
    const struct {
        const char* name;
        FileStamp now;
        Outcome patch;
        bool write;
        const char* message;
    } cases[] = {
        { "unchanged", loaded, Outcome::Patched, true, messages::patched },
        { "longer", { 4097, 1700000000123 }, Outcome::Patched, false, patch::refusal::fileChanged },
        { "touched", { 4096, 1700000000124 }, Outcome::Patched, false, patch::refusal::fileChanged },
        { "the patch kept its .tmp", loaded, Outcome::TempKept, false, messages::tempKept },
    };
    for (const auto& c : cases) {
        const WriteBackCheck check = checkWriteBack(loaded, c.now, c.patch);
        EXPECT_EQ(check.write, c.write) << c.name;
        EXPECT_STREQ(check.message, c.message) << c.name;
    }
    // A null pointer means the write may go ahead, so it is compared as a pointer and not as text.
    EXPECT_EQ(refusalToWriteBack(loaded, loaded), nullptr);
    EXPECT_STREQ(refusalToWriteBack(loaded, { 0, 0 }), patch::refusal::fileChanged);
    EXPECT_STREQ(messageAfterWriteBack(true), messages::patched);
    EXPECT_STREQ(messageAfterWriteBack(false), messages::tempKept); // the patched file is offered to save instead
}

} // namespace
