#pragma once

#include <cstddef>
#include <string>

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
std::string couldNotLoad(const std::string& file);
std::string couldNotLoadIntoSlot(const std::string& file, const std::string& slot);
// "Loaded fw.smg as the CG15 file: firmware R1234, 4,096 bytes."
std::string loadedCg15(const std::string& file, const std::string& firmware, const std::string& size);
// "Loaded a.sch into slot 2: style Moto."
std::string loadedIntoSlot(const std::string& file, const std::string& slot, const std::string& style);
std::string multiFontAccepted(const std::string& file);
std::string multiFontRefused(const std::string& file);
// A file the browser could not read, though it was chosen.
std::string cannotRead(const std::string& file);

// ------------------------------------------------------------- resets
std::string cg15IsReset();
std::string everythingIsReset();
std::string slotIsReset(const std::string& slot);

// ------------------------------------------------------ the page's work
// What a command of the page's worker is doing while it reads much:
// "Taking checksums", "Patching and checking", "Verifying", else "Working".
std::string doing(const std::string& command);
// "Verifying: 12.0 MiB of 64.0 MiB"
std::string progress(const std::string& doing, const std::string& done, const std::string& total);
// The sign of work before the worker tells how far it is.
std::string working();
std::string stillWorking();
// A command the user cancelled: "Cancelled: verifying."; and the status
// line that says so, with what the page holds after it.
std::string cancelled(const std::string& command);
std::string cancelledFilesKept(const std::string& command);

// ------------------------------------------- the files a command makes
std::string nothingToPatchYet();
std::string nothingForFpaYet();
// The checksums of a write-back cancelled before it wrote.
std::string cancelledBeforeWriteBack();
std::string writtenToYourFiles();
std::string replacedBackupsInFolder(const std::string& folder);
std::string replacedSaveBackups();
std::string writtenBackOverLoaded();
std::string savedInFolder(const std::string& folder);
std::string saveYourPatchedFirmware();
std::string savePatchedNote();
std::string whatThePatchChanged();
// "Patched: fw.smg written back in place (4,096 bytes)." / "Patched: fw.smg
// is ready to save (4,096 bytes)."
std::string patchedWrittenBack(const std::string& file, const std::string& size);
std::string patchedReadyToSave(const std::string& file, const std::string& size);
std::string saveYourFpaScript();
std::string saveFpaNote();
std::string fpaReadyToSave(const std::string& file, const std::string& size);

// ---------------------------------------------------- the results panel
std::string results();
std::string nothingToSaveYet();
// After a file offered under a name (`saveAs`) other than its own.
std::string savedAsNote(const std::string& saveAs, const std::string& file);
std::string takingItsChecksums();
std::string checksumsNotTaken();
// "4,096 bytes · CRC32 0A1B2C3D · SHA-256 ..."
std::string sumsLine(const std::string& size, const std::string& crc32, const std::string& sha256);
// A file written where the user's files are: "fw.smg - the patched firmware
// - written back over the file you loaded." (`written`), a side file
// without the full stop; a file offered by its link ("Save fw.smg - the
// patched firmware", then a note such as savedAsNote).
std::string mainFileWritten(const std::string& file, const std::string& role, const std::string& where);
std::string sideFileWritten(const std::string& file, const std::string& role, const std::string& where);
std::string fileOffered(const std::string& link, const std::string& role, const std::string& note);
std::string saveCaption(const std::string& file);
std::string originalFirmware(const std::string& file, const std::string& sha256);

// --------------------------------------------------------------- Save all
// Between the names of a list: "a.sch, b.sch".
std::string listSeparator();
// "the one file" / "all 3 files"
std::string everyFile(const std::string& count, size_t n);
std::string cannotBeSavedUnderName(const std::string& files);
std::string savedUnderOneName(const std::string& files);
// "changed since it was loaded" / "changed since they were loaded", as the
// page says it of the files given, whenever it says it.
std::string changedSinceLoaded(size_t count);
std::string nothingSavedChanged(const std::string& files, size_t count);
std::string noFolderChosen();
std::string folderHasFolders(const std::string& folder, const std::string& names, size_t count);
std::string replaceInFolder(const std::string& folder, const std::string& files, size_t count);
std::string filesStayInFolder(const std::string& folder);
// A file that could not be written, and why: "a.sch (Quota exceeded)".
std::string failedFile(const std::string& file, const std::string& why);
std::string savedInTheFolder(const std::string& every, const std::string& folder, const std::string& files);
std::string notSavedInFolder(const std::string& folder, const std::string& files, size_t count);
std::string patchedHeldBack(const std::string& file);
std::string savedFiles(const std::string& files);
std::string noFileSaved();
// Where else the files can be saved: "into a folder or one by one." where
// the browser lets the page pick a folder, else "one by one.".
std::string elsewhere(bool folder);
std::string archiveTooBig(const std::string& elsewhere);
std::string archiveFailed(const std::string& elsewhere);
std::string savedArchive(const std::string& every, const std::string& archive, const std::string& files);
std::string saveAllWhere(bool folder);

// ----------------------------------------------------- styles and verify
std::string stylesCannotBeSaved(const std::string& error);
std::string saveStyleLabel(const std::string& slot, const std::string& style, const std::string& file);
std::string couldNotBeVerified(const std::string& error);
std::string chooseBothFirst();
std::string chooseBothFirstMessage();
std::string couldNotVerify(const std::string& file);
std::string againstOriginal(const std::string& patched, const std::string& original);
std::string verified(const std::string& patched, const std::string& original, const std::string& brief);

// ------------------------------------------------ the slots and the table
// A slot's group, named "Slot 2", then ", Moto" (its style now), then ",
// to be replaced by Silver" (the style loaded into it).
std::string slotGroup(const std::string& slot);
std::string slotGroupStyle(const std::string& style);
std::string slotGroupReplaced(const std::string& style);
// A slot's load button, named for what it does.
std::string slotLoadLoaded(const std::string& style, const std::string& slot, const std::string& file);
std::string slotLoadEmpty(const std::string& slot);
// The files-loaded table: each file's role, and sums not taken.
std::string cg15FileRole();
std::string slotFileRole(const std::string& slot, const std::string& style);
std::string multiFontRole(bool accepted);
std::string notTaken();

// -------------------------------------- files changed since they were loaded
// "fw.smg has changed since it was loaded (rewritten, cut short, moved or
// deleted)", for the two sentences after it.
std::string changedFiles(const std::string& files, size_t count);
std::string nothingMadeFrom(const std::string& changed, size_t count);
std::string nothingMade(const std::string& changed, size_t count);

} // namespace tw::commands::text
