#include "commands/command_errors.h"
#include "commands/error_words.h"
#include "patch/fpa_reader.h"
#include "patch/patch_errors.h"
#include "texts/texts.h"

#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace tw;
using namespace tw::commands;

namespace
{

// The table's words for every kind and every reason: the window's standard
// text and the command line's line, for an error raised while `step` worked
// on fw.smg.
TEST(ErrorWords, EveryKindAndReasonGivesTheWindowTextAndTheLine)
{
    struct Case {
        const char* name;
        Error error;
        Step step;
        std::string window;
        std::string line;
    } cases[] = {
        // The file layer's kinds.
        { "cannot open", Error::cannotOpen("in.sch", ENOENT), Step::Reading, "Unable to open file \"in.sch\"",
            "in.sch: cannot open: No such file or directory" },
        { "not a regular file", Error::cannotOpen("pipe", 0), Step::Reading, "Unable to open file \"pipe\"",
            "pipe: cannot open: not a regular file" },
        { "being replaced", Error::beingReplaced("fw.smg", "", 0), Step::Reading,
            "Unable to open file \"fw.smg\"\r\n\r\nAnother Tintwright Command Is Patching Or Restoring It\r\n\r\nTry "
            "Again When It Has Finished",
            "fw.smg: cannot open: another Tintwright command is replacing it" },
        { "being replaced by a named command, restoring", Error::beingReplaced("fw.smg", "tintwright-cli patch", 42),
            Step::Restoring,
            "Unable to open file \"fw.smg\"\r\n\r\nAnother Tintwright Command Is Patching Or Restoring It "
            "(tintwright-cli patch, process 42)\r\n\r\nTry Again When It Has Finished",
            "fw.smg: cannot open: another Tintwright command is replacing it (tintwright-cli patch, process 42); "
            "nothing was restored" },
        { "cannot create", Error::cannotCreate("out/x.sch", EACCES), Step::Extracting,
            "Unable to create file \"out/x.sch\"", "out/x.sch: cannot create: Permission denied" },
        { "output is an input", Error::outputIsInput("a.sch"), Step::Patching, "Unable to create file \"a.sch\"",
            "a.sch: cannot create: it is one of the files this command reads" },
        { "read failed", Error::readFailed("in.sch", EIO), Step::Reading, tw::words::tr(texts::streamReadError),
            "in.sch: cannot read: Input/output error" },
        { "ends early", Error::readFailed("in.sch", 0), Step::Reading, tw::words::tr(texts::streamReadError),
            "in.sch: file ends too early" },
        // A failed write names the step's file and what it writes.
        { "write failed in a patch", Error::writeFailed("fw.tmp", ENOSPC), Step::Patching,
            tw::words::tr(texts::streamWriteError),
            "fw.smg: cannot write the patched file or its backups: No space left on device" },
        { "write failed in a script", Error::writeFailed("x", ENOSPC), Step::Scripting,
            tw::words::tr(texts::streamWriteError), "fw.smg: cannot write the script: No space left on device" },
        { "write failed in an extract", Error::writeFailed("x", EIO), Step::Extracting,
            tw::words::tr(texts::streamWriteError), "fw.smg: cannot write the extracted style: Input/output error" },
        { "write failed in a restore", Error::writeFailed("x", EIO), Step::Restoring,
            tw::words::tr(texts::streamWriteError), "fw.smg: cannot write the restored file: Input/output error" },
        { "invalid integer", Error::invalidInteger("$FFFFFFFF1234"), Step::Reading,
            "\"$FFFFFFFF1234\" is an invalid integer",
            "fw.smg: a table pointer cannot be read (\"$FFFFFFFF1234\" is an invalid integer)" },
        { "a text of its own", Error("Two\r\n\r\nLines"), Step::Reading, "Two\r\n\r\nLines", "fw.smg: Two - Lines" },
        // Refusals, in the patch's words and in a restore's.
        { "changed", Error::fileChanged(), Step::Patching, tw::words::tr(texts::fileChanged),
            "fw.smg: CG15 File Has Changed Since It Was Loaded - Nothing Was Patched - Please Reload File" },
        { "changed, restoring", Error::fileChanged(), Step::Restoring, tw::words::tr(texts::fileChanged),
            "fw.smg: it changed while it was being restored; nothing was restored" },
        { "held by Tintwright", Error::heldByTintwright(), Step::Patching, tw::words::tr(texts::heldByTintwright),
            "fw.smg: CG15 File Is Loaded In Another Tintwright Window Or Command - Nothing Was Patched - Close It "
            "There And Try Again" },
        { "held by Tintwright, restoring", Error::heldByTintwright(), Step::Restoring,
            tw::words::tr(texts::heldByTintwright),
            "fw.smg: another Tintwright window or command has it loaded; nothing was restored" },
        { "held by a writer", Error::heldByWriter(), Step::Patching, tw::words::tr(texts::fileInUse),
            "fw.smg: CG15 File Is In Use By Another Program - Nothing Was Patched - Close It There And Try Again" },
        { "held by a writer, restoring", Error::heldByWriter(), Step::Restoring, tw::words::tr(texts::fileInUse),
            "fw.smg: another program holds it open for writing; nothing was restored" },
        { "layout, patch", patch::errors::layoutBroken("fw.smg"), Step::Patching, tw::words::tr(texts::layoutBroken),
            "fw.smg: its tables overlap or lie past its end; it cannot be patched" },
        { "layout, script", patch::errors::layoutBroken("fw.smg"), Step::Scripting,
            tw::words::tr(texts::scriptLayoutBroken),
            "fw.smg: its tables overlap or lie past its end; no script is made for it" },
        { "layout, restore", patch::errors::layoutBroken("fw.Bak"), Step::Restoring,
            tw::words::tr(texts::backupLayoutBroken),
            "fw.Bak: its tables overlap or lie past its end; nothing was restored" },
        { "layout, verify", patch::errors::layoutBroken("fw.Bak"), Step::Verifying, tw::words::tr(texts::layoutBroken),
            "fw.Bak: its tables overlap or lie past its end; no patch can have been made of it" },
        { "edit over the marker, patch",
            patch::errors::editCoversLoaded({ cg15::LoadedField::Marker, 0xA94, 3 }, "styleName", 2), Step::Patching,
            texts::editCoversLoaded(texts::LoadedField::DrmMarker, false),
            "fw.smg: its DRM marker at 0xA94 lies where this patch writes the slot 2 style name; it cannot be "
            "patched" },
        { "edit over the firmware name, script",
            patch::errors::editCoversLoaded({ cg15::LoadedField::FirmwareName, 0xB78, 19 }, "multiFont", 0),
            Step::Scripting, texts::editCoversLoaded(texts::LoadedField::FirmwareName, true),
            "fw.smg: its firmware name at 0xB78 lies where this patch writes the MultiFont; no script is made for "
            "it" },
        { "edit over the header, patch",
            patch::errors::editCoversLoaded({ cg15::LoadedField::Header, 0x95, 3 }, "blankScreen", 0), Step::Patching,
            texts::editCoversLoaded(texts::LoadedField::Header, false),
            "fw.smg: its header at 0x95 lies where this patch writes the Blank Screen; it cannot be patched" },
        { "backup not whole", patch::errors::backupNotWhole("fw.Bak"), Step::Restoring,
            tw::words::tr(texts::backupNotWhole),
            "fw.Bak: not as long as fw.smg: cut short or another file's backup; nothing was restored" },
        { "backup changed", patch::errors::backupChanged("fw.Bak"), Step::Restoring,
            tw::words::tr(texts::backupChanged),
            "fw.Bak: it changed while it was being restored; nothing was restored" },
        // The program's own checks.
        { "not CG15", errors::notCg15("a.smg", "ABC", 0x40), Step::Reading, tw::words::tr(texts::notCg15),
            "a.smg: not a CG15 file: expected \"drm\" (64 72 6D) at offset 64, found 41 42 43" },
        { "not SpColour", errors::notSpColour("a.sch"), Step::Reading, tw::words::tr(texts::notSpColour),
            "a.sch: not a SpColour file: no \"SCH\" signature at offsets 1, 3 and 5" },
        { "CG15 too short", errors::cg15TooShort("a.smg", 304, 4665), Step::Reading,
            tw::words::tr(texts::streamReadError),
            "a.smg: not a CG15 file: no DRM marker: 304 bytes, 4665 needed to hold one" },
        { "SpColour too short", errors::spColourTooShort("a.sch", 300, 304), Step::Reading,
            tw::words::tr(texts::streamReadError), "a.sch: too short for a SpColour file: 300 bytes, 304 needed" },
        { "not MultiFont", errors::notMultiFont("m.data"), Step::Reading,
            "Not a MultiFont data file \"m.data\"\r\n\r\nIt has no \"MFD\" signature at offsets 0, 5 and 9",
            "m.data: not a MultiFont data file: no \"MFD\" signature at offsets 0, 5 and 9" },
        { "MultiFont too short", errors::multiFontTooShort("m.data", 239, 240), Step::Reading,
            tw::words::tr(texts::streamReadError),
            "m.data: too short for a MultiFont data file: 239 bytes, 240 needed" },
        { "backup is the file", errors::backupIsTheFile("fw.smg", "b/fw.Bak"), Step::Reading,
            "Unable to create file \"fw.smg\"", "fw.smg: cannot restore: its backup b/fw.Bak is the file itself" },
        { "not writable", errors::notWritable("fw.smg"), Step::Reading, "Unable to create file \"fw.smg\"",
            "fw.smg: cannot restore: Permission denied" },
        { "extract over its CG15 file", errors::outputIsTheCg15("x.sch"), Step::Extracting,
            "Unable to create file \"x.sch\"", "x.sch: cannot create: it is the CG15 file the styles are read from" },
        { "extract would replace", errors::wouldReplace("x.sch"), Step::Extracting, "Unable to create file \"x.sch\"",
            "x.sch: not replaced (give --force to replace it): File exists" },
        { "folder unreadable", errors::folderUnreadable("styles", EACCES), Step::Reading,
            "Unable to open file \"styles\"", "styles: cannot read the folder: Permission denied" },
        { "folder busy", Error::folderBusy("out", "tintwright-cli extract", 7), Step::Extracting,
            "Unable to create file \"out\"\r\n\r\nAnother Tintwright Command Is Writing Its Files There "
            "(tintwright-cli extract, process 7)\r\n\r\nTry Again When It Has Finished",
            "out: cannot write into the folder: another Tintwright command is writing its files there "
            "(tintwright-cli extract, process 7); nothing was written" },
        { "original is the patched file", errors::originalIsPatched("fw.Bak"), Step::Reading,
            "Unable to open file \"fw.Bak\"", "fw.Bak: cannot compare: the original is the patched file itself" },
        // FPA scripts: malformed, and not suiting the CG15 file; a command
        // that writes says that nothing was.
        { "script malformed", fpa::errors::script("s.fpa", fpa::ScriptReason::NotHex, 18, 7, "G"), Step::Reading,
            tw::words::tr(texts::notFpa), "s.fpa: not an FPA script: line 18, column 7: not a hex digit: \"G\"" },
        { "script malformed, applied", fpa::errors::script("s.fpa", fpa::ScriptReason::OddDigits, 3, 9), Step::Patching,
            tw::words::tr(texts::notFpa),
            "s.fpa: not an FPA script: line 3, column 9: an odd number of hex digits; nothing was written" },
        { "script without a section", fpa::errors::script("s.fpa", fpa::ScriptReason::NoPatchCode, 17, 0),
            Step::Reading, tw::words::tr(texts::notFpa),
            "s.fpa: not an FPA script: in its 17 lines: no [Patch_Code] section" },
        { "script past the end", fpa::errors::script("s.fpa", fpa::ScriptReason::LinePastEnd, 20, 1), Step::Patching,
            tw::words::tr(texts::fpaUnfit),
            "s.fpa: line 20 writes past the end of the CG15 file: nothing was written" },
        { "script for another firmware", fpa::errors::script("s.fpa", fpa::ScriptReason::FirmwareMismatch, 9, 0, "X1"),
            Step::Patching, tw::words::tr(texts::fpaUnfit),
            "s.fpa: it is made for another firmware: Firmware=X1: nothing was written (--force applies it all the "
            "same)" },
        { "script for another target", fpa::errors::script("s.fpa", fpa::ScriptReason::NotForCg15, 0, 0), Step::Reading,
            tw::words::tr(texts::fpaUnfit), "s.fpa: it names no target (no ApplyTo= line)" },
    };
    for (const Case& c : cases) {
        const ErrorWords words = describe(failureOf(c.error, "fw.smg", c.step));
        EXPECT_EQ(words.window.whole(), c.window) << c.name;
        EXPECT_EQ(words.line(), c.line) << c.name;
        EXPECT_TRUE(words.namesFile()) << c.name;
    }
}

// An error that reaches a front outside any step: one of the core is told
// by its own file where it names one, by its window text on one line where
// it names none; any other exception by its text.
TEST(ErrorWords, AnErrorOutsideAStepIsToldByWhatItKnows)
{
    struct Case {
        const char* name;
        std::function<void()> raise;
        ErrorWords::From from;
        bool namesFile;
        std::string window;
        std::string line;
    } cases[] = {
        { "a core error naming its file", [] { throw Error::writeFailed("out.bin", EIO); }, ErrorWords::From::Core,
            true, tw::words::tr(texts::streamWriteError), "out.bin: cannot write the file: Input/output error" },
        { "a core error naming none", [] { throw Error::fileChanged(); }, ErrorWords::From::Core, false,
            tw::words::tr(texts::fileChanged), oneLine(tw::words::tr(texts::fileChanged)) },
        { "another exception", [] { throw std::runtime_error("Two\r\nLines"); }, ErrorWords::From::Other, false,
            "Two\r\nLines", "Two - Lines" },
    };
    for (const Case& c : cases) {
        try {
            c.raise();
            ADD_FAILURE() << c.name;
        } catch (const std::exception& e) {
            const ErrorWords words = describe(e);
            EXPECT_EQ(words.from, c.from) << c.name;
            EXPECT_EQ(words.namesFile(), c.namesFile) << c.name;
            EXPECT_EQ(words.window.whole(), c.window) << c.name;
            EXPECT_EQ(words.line(), c.line) << c.name;
        }
    }
}

// A text that names a file keeps the name apart, for a front that shows
// it its own way; one that names none holds it all before.
TEST(ErrorWords, TheWindowTextKeepsTheNamedFileApart)
{
    const WindowText named = describe(Error::cannotCreate("x/\xC9.sch", EINVAL)).window;
    EXPECT_EQ(named.before, "Unable to create file \"");
    EXPECT_EQ(named.file, std::optional<std::string>("x/\xC9.sch"));
    EXPECT_EQ(named.after, "\"");
    const WindowText plain = describe(Error::readFailed("x", 0)).window;
    EXPECT_EQ(plain.before, tw::words::tr(texts::streamReadError));
    EXPECT_FALSE(plain.file.has_value());
}

} // namespace
