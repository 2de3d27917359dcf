// Names that clash: a CG15 file whose own name is one of its side-file
// names, another name of it, and existing outputs that are write-protected.
// Each is refused with the text of a file that cannot be created, before
// anything is written, and every file stays as it was.
#include "core/in_place_fixture.h"
#include "fileio/error.h"
#include "patch/fpa.h"
#include "support/error_text.h"
#include "texts/texts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace tw;
using namespace inplace;

namespace
{

struct Clash {
    const char* name;
    const char* cg15Name;
    bool backup;
    std::function<void(const Fixture&)> arrange; // run before the patch, in the fixture's folder
    const char* refusedName; // the name in "Unable to create file", relative to the folder
    bool absolute; // side files are named by the file's full path
    const char* after = ""; // what the window says after the name
};

void readOnly(const Fixture& fx, const char* name)
{
    fx.dir.write(name, { 'k', 'e', 'e', 'p' });
    ::chmod(fx.dir.file(name).c_str(), 0444);
}

const Clash clashes[] = {
    { "CG15 file named x.Bak, backup on", "x.Bak", true, [](const Fixture&) {}, "x.Bak", true },
    { "read-only CG15 file named x.tmp", "x.tmp", false, [](const Fixture& fx) { ::chmod(fx.path.c_str(), 0444); },
        "x.tmp", true },
    { "writable CG15 file named x.tmp", "x.tmp", false, [](const Fixture&) {}, "x.tmp", true },
    { "the .Bak is a hard link to the file", "phone.smg", true,
        [](const Fixture& fx) { ::link(fx.path.c_str(), fx.dir.file("phone.Bak").c_str()); }, "phone.Bak", true },
    { "the .tmp is a symbolic link to the file", "phone.smg", false,
        [](const Fixture& fx) { ::symlink("phone.smg", fx.dir.file("phone.tmp").c_str()); }, "phone.tmp", true },
    { "CG15 file named like the style backup", "Moto.sch", false, [](const Fixture&) {}, "Moto.sch", false },
    { "read-only Moto.sch", "phone.smg", false, [](const Fixture& fx) { readOnly(fx, "Moto.sch"); }, "Moto.sch",
        false },
    { "read-only phone.Bak", "phone.smg", true, [](const Fixture& fx) { readOnly(fx, "phone.Bak"); }, "phone.Bak",
        true },
    // A kept patch that is not this patch's: the user is told what to do.
    { "read-only phone.tmp", "phone.smg", false, [](const Fixture& fx) { readOnly(fx, "phone.tmp"); }, "phone.tmp",
        true,
        "\r\n\r\nA Write-Protected Patched File Kept By An Earlier Patch Stands There\r\n\r\nRename It (To "
        "Flash It) Or Delete It, Then Patch Again" },
    { "a folder named phone.Bak", "phone.smg", true,
        [](const Fixture& fx) { ::mkdir(fx.dir.file("phone.Bak").c_str(), 0755); }, "phone.Bak", true },
};

// Everything in the folder: names, bytes and permission bits.
std::map<std::string, std::pair<Bytes, mode_t>> snapshot(const std::string& folder)
{
    std::map<std::string, std::pair<Bytes, mode_t>> all;
    for (const std::string& name : fixtures::listFolder(folder)) {
        struct stat st {
        };
        ::lstat((folder + "/" + name).c_str(), &st);
        all[name] = { S_ISREG(st.st_mode) ? fixtures::readFile(folder + "/" + name) : Bytes {}, st.st_mode };
    }
    return all;
}

TEST(SideNames, ClashesAreRefusedBeforeAnythingIsWritten)
{
    for (const Clash& c : clashes) {
        SCOPED_TRACE(c.name);
        Fixture fx(c.cg15Name);
        c.arrange(fx);
        fx.in.slots[0] = slotWith("New", 0x22);
        auto request = fx.request(c.backup);
        request.styleBackups[0] = cg15::textFieldOf("Moto");
        const auto before = snapshot(fx.dir.path());
        try {
            patch::patchInPlace(request);
            ADD_FAILURE() << "patched";
        } catch (const Error& e) {
            const std::string name = c.absolute ? fx.dir.file(c.refusedName) : c.refusedName;
            EXPECT_EQ(fixtures::windowText(e), "Unable to create file \"" + name + "\"" + c.after);
        }
        EXPECT_EQ(snapshot(fx.dir.path()), before);
    }
}

// A ".tmp" kept write-protected by an earlier patch (its CG15 file was
// read-only) is replaced when it holds the very bytes this patch makes, so
// that the same patch runs again once the file is writable, or is kept
// again; one of any other bytes stays, and the patch is refused before
// anything is written.
TEST(SideNames, AKeptWriteProtectedTempGoesOnlyWhenItIsThisPatch)
{
    enum class Ending { Patched, KeptAgain, Refused };
    struct Case {
        const char* name;
        std::function<Bytes(const Bytes& patch)> kept; // the ".tmp", from the bytes this patch makes
        bool cg15ReadOnly;
        Ending ending;
    };
    const Case cases[] = {
        { "this patch, CG15 file now writable", [](const Bytes& p) { return p; }, false, Ending::Patched },
        { "this patch, CG15 file still read-only", [](const Bytes& p) { return p; }, true, Ending::KeptAgain },
        { "one byte other",
            [](Bytes p) {
                p[p.size() - 1] ^= 1;
                return p;
            },
            false, Ending::Refused },
        { "a byte of an edit other",
            [](Bytes p) {
                p[1024 + 8] ^= 1;
                return p;
            },
            true, Ending::Refused },
        { "one byte longer",
            [](Bytes p) {
                p.push_back(0);
                return p;
            },
            false, Ending::Refused },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture fx("phone.smg");
        fx.in.slots[0] = slotWith("New", 0x22);
        fx.in.blankScreen = true;
        const Bytes patch
            = expectedPatch(fx.original, fx.shape, { { 1, fx.in.slots[0].value() } }, true, nullptr, true);
        const std::string temp = fx.dir.file("phone.tmp");
        fx.dir.write("phone.tmp", c.kept(patch));
        ::chmod(temp.c_str(), 0444);
        if (c.cg15ReadOnly)
            ::chmod(fx.path.c_str(), 0444);
        auto request = fx.request(false);
        request.styleBackups[0] = cg15::textFieldOf("Moto");
        const auto before = snapshot(fx.dir.path());
        try {
            const patch::InPlaceResult result = patch::patchInPlace(request);
            ASSERT_NE(c.ending, Ending::Refused) << "patched";
            EXPECT_EQ(fixtures::readFile(fx.path), c.ending == Ending::Patched ? patch : fx.original);
            if (c.ending == Ending::Patched) {
                EXPECT_EQ(result.outcome, tw::Replacement::Ending::Done);
                EXPECT_FALSE(fixtures::exists(temp)); // not left to be flashed by mistake
            } else {
                EXPECT_EQ(result.outcome, tw::Replacement::Ending::KeptAsTemp);
                EXPECT_EQ(fixtures::readFile(temp), patch);
            }
            EXPECT_EQ(fixtures::readFile(fx.dir.file("Moto.sch")).size(), 304u);
        } catch (const Error& e) {
            ASSERT_EQ(c.ending, Ending::Refused) << fixtures::windowText(e);
            EXPECT_EQ(commands::describe(e).line(), temp + ": cannot create: " + tw::words::tr(texts::keptTempStands));
            EXPECT_EQ(snapshot(fx.dir.path()), before);
        }
    }
}

TEST(SideNames, AWriteProtectedScriptStays)
{
    fixtures::TempDir dir;
    dir.write("ColourStyle.fpa", { 'o', 'l', 'd' });
    ::chmod("ColourStyle.fpa", 0444);
    patch::PlanInputs in;
    in.offsets = { 1024, 2708, 3206 };
    in.slots[0] = slotWith("New", 0x22);
    const cg15::Layout layout { in.offsets, 201, 304, 4096 };
    try {
        fpa::write(layout, cg15::textFieldOf("fw"), patch::buildPlan(in));
        ADD_FAILURE() << "written";
    } catch (const Error& e) {
        EXPECT_EQ(fixtures::windowText(e), "Unable to create file \"ColourStyle.fpa\"");
    }
    EXPECT_EQ(fixtures::readFile("ColourStyle.fpa"), (Bytes { 'o', 'l', 'd' }));
    EXPECT_EQ(fixtures::listFolder(dir.path()), std::vector<std::string> { "ColourStyle.fpa" });
}

} // namespace
