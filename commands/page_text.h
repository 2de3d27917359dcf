#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The sentences only the page says: what it tells of the files the user
// gives it, of the files it offers or writes, of "Save all" and of its own
// work. Each takes the values it names (file names as the page shows them,
// sizes already worded) and returns the sentence; a `count` chooses
// between one file and several. The page is built with each of them asked
// with its values' names in braces ("{file}"), and fills them in.
namespace tw::commands::text
{

// ------------------------------------------------------------- loading
// "Could not load fw.smg." / "Could not load a.sch into slot 2."
std::string couldNotLoad(std::string_view file);
std::string couldNotLoadIntoSlot(std::string_view file, std::string_view slot);
// "Loaded fw.smg as the CG15 file: firmware R1234, 4,096 bytes."
std::string loadedCg15(std::string_view file, std::string_view firmware, std::string_view size);
// "Loaded a.sch into slot 2: style Moto."
std::string loadedIntoSlot(std::string_view file, std::string_view slot, std::string_view style);
std::string multiFontAccepted(std::string_view file);
std::string multiFontRefused(std::string_view file);
// A file the browser could not read, though it was chosen.
std::string cannotRead(std::string_view file);
// A ZIP archive given, whose CG15 and SpColour files the page reads: one of
// too many entries or whose files unpack to too much together
// (commands/given_files.h), one it cannot read, one that holds neither kind
// of file.
std::string archiveHasTooManyEntries(std::string_view file);
std::string archiveUnpacksTooMuch(std::string_view file);
std::string archiveUnreadable(std::string_view file);
std::string archiveHoldsNone(std::string_view file);
// Such an archive in a file picker's list of kinds.
std::string zipArchiveType();

// ------------------------------------------------------------- resets
std::string cg15IsReset();
std::string everythingIsReset();
std::string slotIsReset(std::string_view slot);

// ------------------------------------------------------ the page's work
// What a command of the page's worker is doing while it reads much:
// "Taking checksums", "Patching and checking", "Verifying", "Saving the
// archive", else "Working".
// `command` is a row's name, or one of the work named below.
std::string doing(std::string_view command);
// The worker's own work that doing() words by its name, besides the rows:
// the checksums of a file loaded and of the files a command wrote.
inline constexpr std::array<std::string_view, 2> checksumWork { "sums", "writtenSums" };
// The page's own work that doing() words: the ZIP archive of "Save all".
inline constexpr std::string_view archiveWork = "archive";
// How far the work is, in bytes of what it reads, and what those bytes
// are where they are more than the file it works on: "Patching and
// checking: 576.1 MiB of 2.0 GiB, the CG15 file read twice: to patch it, then
// to check the patched file".
std::string progress(std::string_view command, std::string_view done, std::string_view total);
// The sign of work before the worker tells how far it is.
std::string working();
std::string stillWorking();
// A command the user cancelled: "Cancelled: verifying."; and the status
// line that says so, with what the page holds after it.
std::string cancelled(std::string_view command);
std::string cancelledFilesKept(std::string_view command);

// ------------------------------------------- the files a command makes
std::string nothingToPatchYet();
std::string nothingForFpaYet();
// The checksums of a write-back cancelled before it wrote.
std::string cancelledBeforeWriteBack();
std::string writtenToYourFiles();
std::string replacedBackupsInFolder(std::string_view folder);
std::string replacedSaveBackups();
std::string writtenBackOverLoaded();
std::string savedInFolder(std::string_view folder);
std::string saveYourPatchedFirmware();
std::string savePatchedNote();
std::string whatThePatchChanged();
// "Patched: fw.smg written back in place (4,096 bytes)." / "Patched: fw.smg
// is ready to save (4,096 bytes)."
std::string patchedWrittenBack(std::string_view file, std::string_view size);
std::string patchedReadyToSave(std::string_view file, std::string_view size);
std::string saveYourFpaScript();
std::string saveFpaNote();
std::string fpaReadyToSave(std::string_view file, std::string_view size);

// ----------------------------------------------------- an FPA patch given
// The chooser of a script to check against the CG15 file loaded, and to
// apply to a copy of it: its label, the heading of its report ("fw.fpa
// against fw.smg"), the status line after a check, and the button that
// applies it.
std::string fpaPatchLabel();
std::string loadCg15BeforeFpa();
std::string fpaAgainst(std::string_view script, std::string_view file);
std::string checkedFpaSuits(std::string_view script, std::string_view file);
std::string checkedFpaDoesNotSuit(std::string_view script, std::string_view file);
std::string couldNotCheckFpa(std::string_view script);
std::string applyFpaButton();
// The undo script offered beside the script it undoes.
std::string undoScriptRole();

// ---------------------------------------------------- the results panel
std::string results();
std::string nothingToSaveYet();
// After a file offered under a name (`saveAs`) other than its own.
std::string savedAsNote(std::string_view saveAs, std::string_view file);
std::string takingItsChecksums();
std::string checksumsNotTaken();
// "4,096 bytes · CRC32 0A1B2C3D · SHA-256 ..."
std::string sumsLine(std::string_view size, std::string_view crc32, std::string_view sha256);
// A file written where the user's files are: "fw.smg - the patched firmware
// - written back over the file you loaded." (`written`), a side file
// without the full stop; a file offered by its link ("Save fw.smg - the
// patched firmware", then a note such as savedAsNote).
std::string mainFileWritten(std::string_view file, std::string_view role, std::string_view where);
std::string sideFileWritten(std::string_view file, std::string_view role, std::string_view where);
std::string fileOffered(std::string_view link, std::string_view role, std::string_view note);
std::string saveCaption(std::string_view file);
std::string originalFirmware(std::string_view file, std::string_view sha256);
// Each SHA-256 shown has a button that copies it ("Copy", named for the
// file), which then says whether it did.
std::string copySha256();
std::string copySha256Of(std::string_view file);
std::string copiedSha256(std::string_view file);
std::string notCopiedSha256(std::string_view file);
// The box that compares an expected SHA-256 with every one the page shows.
std::string compareHeading();
std::string compareLabel();
std::string compareButton();
// "It matches the SHA-256 of fw.smg, the patched firmware."
std::string compareMatches(std::string_view files);
std::string compareMatchesNone(std::string_view count, size_t n);
std::string compareNothingShown();
std::string compareNotSha256();
// A file whose SHA-256 the page shows, with what it is: "fw.smg (the
// patched firmware)".
std::string fileAndRole(std::string_view file, std::string_view role);
// The loaded file's role beside a patch's results.
std::string originalFirmwareRole();

// --------------------------------------------------------------- Save all
// Between the names of a list: "a.sch, b.sch".
std::string listSeparator();
// "the one file" / "all 3 files"
std::string everyFile(std::string_view count, size_t n);
std::string cannotBeSavedUnderName(std::string_view files);
std::string savedUnderOneName(std::string_view files);
// "changed since it was loaded" / "changed since they were loaded", as the
// page says it of the files given, whenever it says it.
std::string changedSinceLoaded(size_t count);
std::string nothingSavedChanged(std::string_view files, size_t count);
std::string noFolderChosen();
std::string folderHasFolders(std::string_view folder, std::string_view names, size_t count);
std::string replaceInFolder(std::string_view folder, std::string_view files, size_t count);
std::string filesStayInFolder(std::string_view folder);
// A file that could not be written, and why: "a.sch (Quota exceeded)".
std::string failedFile(std::string_view file, std::string_view why);
std::string savedInTheFolder(std::string_view every, std::string_view folder, std::string_view files);
std::string notSavedInFolder(std::string_view folder, std::string_view files, size_t count);
std::string patchedHeldBack(std::string_view file);
std::string savedFiles(std::string_view files);
std::string noFileSaved();
// Where else the files can be saved: "into a folder or one by one." where
// the browser lets the page pick a folder, else "one by one.".
std::string elsewhere(bool folder);
// The archive not written, and why ("Quota exceeded"); no file chosen for
// it; cancelled while it was written. Saved where the browser saves
// downloads, or into the file the user chose.
std::string archiveFailed(std::string_view why, std::string_view elsewhere);
std::string noArchiveFileChosen();
std::string archiveCancelled();
std::string savedArchive(std::string_view every, std::string_view archive, std::string_view files);
std::string savedArchiveAs(std::string_view every, std::string_view archive, std::string_view files);
std::string saveAllWhere(bool folder);

// ----------------------------------------------------- styles and verify
std::string stylesCannotBeSaved(std::string_view error);
std::string saveStyleLabel(std::string_view slot, std::string_view style, std::string_view file);
std::string couldNotBeVerified(std::string_view error);
std::string chooseBothFirst();
std::string chooseBothFirstMessage();
std::string couldNotVerify(std::string_view file);
std::string againstOriginal(std::string_view patched, std::string_view original);
std::string verified(std::string_view patched, std::string_view original, std::string_view brief);

// ------------------------------------------------ the slots and the table
// A slot's group, named "Slot 2", then ", Moto" (its style now), then ",
// to be replaced by Silver" (the style loaded into it).
std::string slotGroup(std::string_view slot);
std::string slotGroupStyle(std::string_view style);
std::string slotGroupReplaced(std::string_view style);
// A slot's load button, named for what it does.
std::string slotLoadLoaded(std::string_view style, std::string_view slot, std::string_view file);
std::string slotLoadEmpty(std::string_view slot);
// The files-loaded table: each file's role, and sums not taken.
std::string cg15FileRole();
std::string slotFileRole(std::string_view slot, std::string_view style);
std::string multiFontRole(bool accepted);
std::string notTaken();

// -------------------------------------- files changed since they were loaded
// "fw.smg has changed since it was loaded (rewritten, cut short, moved or
// deleted)", for the two sentences after it.
std::string changedFiles(std::string_view files, size_t count);
std::string nothingMadeFrom(std::string_view changed, size_t count);
std::string nothingMade(std::string_view changed, size_t count);

} // namespace tw::commands::text
