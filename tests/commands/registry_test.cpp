#include "commands/registry.h"
#include "commands/rows/request.h"
#include "support/builders.h"
#include "support/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace tw;
using namespace tw::commands;

namespace
{

std::string contentsOf(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return { std::istreambuf_iterator<char>(in), {} };
}

Report runRow(const char* name, Session& session, const Json& request)
{
    const Row* row = rowNamed(name);
    EXPECT_NE(row, nullptr) << name;
    return run(*row, session, request);
}

// A request read back is the request made: every field, the defaults of
// the window's boxes where a field is missing.
TEST(Requests, AReadRequestIsTheRequestMade)
{
    PatchRequest made;
    made.cg15 = "fw.smg";
    made.slots[2] = "c.sch";
    made.multiFontFile = "MultiFontInfo.Data";
    made.styleBackup = { true, false, true, false, true, false };
    made.storeNames = false;
    made.multiFont = true;
    made.blankScreen = true;
    made.backupCg15 = false;
    made.folder = "out";
    made.backupFolder = "bk";
    made.verify = true;
    made.undo = true;
    EXPECT_EQ(request::toJson(request::patchOf(request::toJson(made))), request::toJson(made));

    const PatchRequest none = request::patchOf(Json::object());
    EXPECT_EQ(request::toJson(none), request::toJson(PatchRequest {}));

    ExtractRequest extract;
    extract.cg15 = "fw.smg";
    extract.slots = { 2, 5 };
    extract.folder = "styles";
    extract.force = true;
    EXPECT_EQ(request::toJson(request::extractOf(request::toJson(extract))), request::toJson(extract));
}

// The command line names its files in the request, the window and the page
// load them first and name none: the same row writes the same bytes.
TEST(Rows, ASessionLoadedBeforeHandPatchesAsTheFilesNamed)
{
    fixtures::TempDir dir;
    dir.write("a.smg", fixtures::cg15());
    dir.write("b.smg", fixtures::cg15());
    dir.write("s.sch", fixtures::spColour("Sunset", 0x5A));

    PatchRequest named;
    named.cg15 = "a.smg";
    named.slots[0] = "s.sch";
    named.backupCg15 = false;
    Session fresh;
    const Report fromNames = runRow("patch", fresh, request::toJson(named));
    EXPECT_FALSE(fromNames.failed());
    EXPECT_EQ(fromNames.document["outcome"], "patched");
    EXPECT_EQ(fromNames.placed, "a.smg was patched (Moto.sch written)");

    Session loaded;
    ASSERT_EQ(loaded.loadCg15("b.smg").outcome, Outcome::Loaded);
    ASSERT_EQ(loaded.loadSlot(1, "s.sch"), Outcome::Loaded);
    PatchOptions boxes;
    boxes.backupCg15 = false;
    boxes.styleBackup = {};
    boxes.verify = true; // as the page asks
    PatchRequest unnamed;
    static_cast<PatchOptions&>(unnamed) = boxes;
    const Report fromSession = runRow("patch", loaded, request::toJson(unnamed));
    EXPECT_EQ(fromSession.document["outcome"], "patched");
    EXPECT_FALSE(fromNames.document.contains("verdict"));
    ASSERT_TRUE(fromSession.document.contains("verdict"));
    EXPECT_EQ(fromSession.document["verdict"]["clean"], true);
    EXPECT_EQ(fromSession.document["verdict"]["slots"][0]["styleBody"]["changed"], true);
    EXPECT_EQ(contentsOf("b.smg"), contentsOf("a.smg"));
    EXPECT_FALSE(loaded.cg15Stream().has_value()); // a patch closes the file, as in the window
}

// The page's sentences of a verdict come only when a request asks for
// them, as the command line never does: its documents stay as they are.
TEST(Rows, AVerdictCarriesThePagesSentencesOnlyWhenAsked)
{
    fixtures::TempDir dir;
    dir.write("fw.smg", fixtures::cg15());
    dir.write("s.sch", fixtures::spColour("Sunset", 0x5A));
    PatchRequest patch;
    patch.cg15 = "fw.smg";
    patch.slots[0] = "s.sch";
    patch.verify = true;
    Json asked = request::toJson(patch);
    asked["shown"] = true;
    Session session;
    const Report patched = runRow("patch", session, asked);
    ASSERT_TRUE(patched.document.contains("verdict"));
    EXPECT_EQ(
        patched.document["verdict"]["shown"]["summary"], "Clean: the files differ only where a patch may change them.");

    const Json verify { { "patched", "fw.smg" }, { "styles", { "s.sch" } } };
    Session other;
    const Report plain = runRow("verify", other, verify);
    EXPECT_FALSE(plain.document.contains("shown"));
    Json withSentences = verify;
    withSentences["shown"] = true;
    const Report worded = runRow("verify", other, withSentences);
    EXPECT_EQ(worded.document["shown"]["summary"], patched.document["verdict"]["shown"]["summary"]);
    Json without = worded.document;
    without.erase("shown");
    EXPECT_EQ(without, plain.document);
}

TEST(Rows, NamesNeedsAndResets)
{
    for (const Row& row : rows())
        EXPECT_EQ(rowNamed(row.name), &row);
    EXPECT_EQ(rowNamed("nothing"), nullptr);
    EXPECT_EQ(rowNamed("info")->needs, Needs::Nothing);
    EXPECT_EQ(rowNamed("verify")->needs, Needs::Cg15File);
    EXPECT_EQ(rowNamed("resetAll")->needs, Needs::Session);

    fixtures::TempDir dir;
    dir.write("s.sch", fixtures::spColour("Sunset"));
    Session session;
    ASSERT_EQ(session.loadSlot(2, "s.sch"), Outcome::Loaded);
    // A slot that is none has nothing to reset: no slot is touched.
    for (const int k : { 0, 7, -1 })
        EXPECT_EQ(runRow("resetSlot", session, { { "slot", k } }).document["reset"], false) << k;
    EXPECT_TRUE(session.slotLoaded(2));
    EXPECT_EQ(runRow("resetSlot", session, { { "slot", 2 } }).document["reset"], true);
    EXPECT_EQ(runRow("resetSlot", session, { { "slot", 2 } }).document["reset"], false);
    EXPECT_FALSE(session.slotLoaded(2));
}

} // namespace
