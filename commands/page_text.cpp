#include "commands/page_text.h"

#include "texts/texts.h"

#include <cctype>

namespace tw::commands::text
{
namespace
{

// "it" or "them", as many files as `count`.
std::string them(size_t count)
{
    return count == 1 ? "it" : "them";
}

} // namespace

std::string couldNotLoad(const std::string& file)
{
    return "Could not load " + file + ".";
}

std::string couldNotLoadIntoSlot(const std::string& file, const std::string& slot)
{
    return "Could not load " + file + " into slot " + slot + ".";
}

std::string loadedCg15(const std::string& file, const std::string& firmware, const std::string& size)
{
    return "Loaded " + file + " as the CG15 file: firmware " + firmware + ", " + size + ".";
}

std::string loadedIntoSlot(const std::string& file, const std::string& slot, const std::string& style)
{
    return "Loaded " + file + " into slot " + slot + ": style " + style + ".";
}

std::string multiFontAccepted(const std::string& file)
{
    return "Accepted " + file + " as the MultiFont data file: \"" + texts::alsoMultiFont + "\" can now be ticked.";
}

std::string multiFontRefused(const std::string& file)
{
    return "Refused " + file + ": it is not a MultiFont data file, so \"" + texts::alsoMultiFont + "\" stays off.";
}

std::string cannotRead(const std::string& file)
{
    return "Cannot read \"" + file
        + "\": the browser could not read it (it may be a folder, or have been moved, changed or locked since it"
          " was chosen).";
}

std::string cg15IsReset()
{
    return "The CG15 file is reset.";
}

std::string everythingIsReset()
{
    return "Everything is reset.";
}

std::string slotIsReset(const std::string& slot)
{
    return "Slot " + slot + " is reset.";
}

std::string doing(const std::string& command)
{
    if (command == "sums" || command == "writtenSums")
        return "Taking checksums";
    if (command == "patch")
        return "Patching and checking";
    if (command == "verify")
        return "Verifying";
    return "Working";
}

std::string progress(const std::string& doing, const std::string& done, const std::string& total)
{
    return doing + ": " + done + " of " + total;
}

std::string working()
{
    return "Working…";
}

std::string stillWorking()
{
    return "Still working: please wait until the page has finished.";
}

std::string cancelled(const std::string& command)
{
    std::string what = doing(command);
    for (char& c : what)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return "Cancelled: " + what + ".";
}

std::string cancelledFilesKept(const std::string& command)
{
    return cancelled(command) + " The page holds the same files.";
}

std::string nothingToPatchYet()
{
    return "Nothing to patch yet: load a CG15 file and at least one SpColour file.";
}

std::string nothingForFpaYet()
{
    return "Nothing to make a patch with yet: load a CG15 file and at least one SpColour file.";
}

std::string cancelledBeforeWriteBack()
{
    return cancelled("writtenSums") + " Nothing was written over the file you loaded; save the results below.";
}

std::string writtenToYourFiles()
{
    return "Written to your files";
}

std::string replacedBackupsInFolder(const std::string& folder)
{
    return "The patched firmware replaced the file you loaded; the backups are in the folder " + folder + ".";
}

std::string replacedSaveBackups()
{
    return "The patched firmware replaced the file you loaded; save the backups below.";
}

std::string writtenBackOverLoaded()
{
    return "written back over the file you loaded";
}

std::string savedInFolder(const std::string& folder)
{
    return "saved in the folder " + folder;
}

std::string saveYourPatchedFirmware()
{
    return "Save your patched firmware";
}

std::string savePatchedNote()
{
    return "Nothing is saved until you save it here. Flash only the patched firmware; check its SHA-256 after"
           " copying it.";
}

std::string whatThePatchChanged()
{
    return "What the patch changed";
}

std::string patchedWrittenBack(const std::string& file, const std::string& size)
{
    return "Patched: " + file + " written back in place (" + size + ").";
}

std::string patchedReadyToSave(const std::string& file, const std::string& size)
{
    return "Patched: " + file + " is ready to save (" + size + ").";
}

std::string saveYourFpaScript()
{
    return "Save your FPA script";
}

std::string saveFpaNote()
{
    return "Nothing is saved until you save it here. Apply it with Flash & Backup.";
}

std::string fpaReadyToSave(const std::string& file, const std::string& size)
{
    return "FPA script " + file + " is ready to save (" + size + ").";
}

std::string results()
{
    return "Results";
}

std::string nothingToSaveYet()
{
    return "Nothing to save yet: the files a patch or an FPA script makes appear here, to save.";
}

std::string savedAsNote(const std::string& saveAs, const std::string& file)
{
    return " (saved as \"" + saveAs + "\": some browsers or systems would change or refuse \"" + file + "\")";
}

std::string takingItsChecksums()
{
    return "Taking its checksums…";
}

std::string checksumsNotTaken()
{
    return "Checksums not taken: cancelled.";
}

std::string sumsLine(const std::string& size, const std::string& crc32, const std::string& sha256)
{
    return size + " · CRC32 " + crc32 + " · SHA-256 " + sha256;
}

std::string mainFileWritten(const std::string& file, const std::string& role, const std::string& where)
{
    return sideFileWritten(file, role, where) + ".";
}

std::string sideFileWritten(const std::string& file, const std::string& role, const std::string& where)
{
    return file + " - " + role + " - " + where;
}

std::string fileOffered(const std::string& link, const std::string& role, const std::string& note)
{
    return link + " - " + role + note;
}

std::string saveCaption(const std::string& file)
{
    return "Save " + file;
}

std::string originalFirmware(const std::string& file, const std::string& sha256)
{
    return "Original firmware " + file + ": SHA-256 " + sha256;
}

std::string listSeparator()
{
    return ", ";
}

std::string everyFile(const std::string& count, size_t n)
{
    return n == 1 ? "the one file" : "all " + count + " files";
}

std::string cannotBeSavedUnderName(const std::string& files)
{
    return "Nothing saved: " + files + " cannot be saved under that name; save the files one by one.";
}

std::string savedUnderOneName(const std::string& files)
{
    return "Nothing saved: " + files + " would be saved under one name; save them one by one.";
}

std::string changedSinceLoaded(size_t count)
{
    return count == 1 ? "changed since it was loaded" : "changed since they were loaded";
}

std::string nothingSavedChanged(const std::string& files, size_t count)
{
    return "Nothing saved: " + files + " " + changedSinceLoaded(count) + ", and the results are read from "
        + them(count) + "; load " + them(count) + " again and run the command again.";
}

std::string noFolderChosen()
{
    return "Nothing saved: no folder was chosen.";
}

std::string folderHasFolders(const std::string& folder, const std::string& names, size_t count)
{
    return "Nothing saved: the folder " + folder + " has " + (count == 1 ? "a folder" : "folders") + " named " + names
        + ", which a file cannot replace; choose another folder.";
}

std::string replaceInFolder(const std::string& folder, const std::string& files, size_t count)
{
    return "The folder " + folder + " already has " + files + ". Replace " + them(count) + " with the results?";
}

std::string filesStayInFolder(const std::string& folder)
{
    return "Nothing saved: the files in the folder " + folder + " stay as they were.";
}

std::string failedFile(const std::string& file, const std::string& why)
{
    return file + " (" + why + ")";
}

std::string savedInTheFolder(const std::string& every, const std::string& folder, const std::string& files)
{
    return "Saved " + every + " in the folder " + folder + ": " + files + ".";
}

std::string notSavedInFolder(const std::string& folder, const std::string& files, size_t count)
{
    return "Not saved in the folder " + folder + ": " + files + "; nothing of " + them(count)
        + " was written, and any file there of the same name stays as it was. ";
}

std::string patchedHeldBack(const std::string& file)
{
    return "The patched firmware " + file + " was not saved either, as its backups were not. ";
}

std::string savedFiles(const std::string& files)
{
    return "Saved: " + files + ".";
}

std::string noFileSaved()
{
    return "No file was saved.";
}

std::string elsewhere(bool folder)
{
    return folder ? "into a folder or one by one." : "one by one.";
}

std::string archiveTooBig(const std::string& elsewhere)
{
    return "Nothing saved: these files together are more than one ZIP archive made in your browser holds (1 GiB);"
           " save them "
        + elsewhere;
}

std::string archiveFailed(const std::string& elsewhere)
{
    return "Nothing saved: your browser could not make one ZIP archive of these files (together too big for it,"
           " or short of memory); save them "
        + elsewhere;
}

std::string savedArchive(const std::string& every, const std::string& archive, const std::string& files)
{
    return "Saved " + every + " in one ZIP archive, " + archive + ", which your browser saves where it saves"
        + " downloads: " + files + ".";
}

std::string saveAllWhere(bool folder)
{
    return folder ? "Every file above at once: into a folder you choose, or as one ZIP archive."
                  : "Every file above at once, as one ZIP archive.";
}

std::string stylesCannotBeSaved(const std::string& error)
{
    return "The styles of this file cannot be saved: " + error;
}

std::string saveStyleLabel(const std::string& slot, const std::string& style, const std::string& file)
{
    return "Save style of slot " + slot + ", " + style + ", as " + file;
}

std::string couldNotBeVerified(const std::string& error)
{
    return "It could not be verified: " + error;
}

std::string chooseBothFirst()
{
    return "Choose the patched file and its original first.";
}

std::string chooseBothFirstMessage()
{
    return "Choose the patched file and its original (the .Bak or the file before the patch) first.";
}

std::string couldNotVerify(const std::string& file)
{
    return "Could not verify " + file + ".";
}

std::string againstOriginal(const std::string& patched, const std::string& original)
{
    return patched + " against " + original;
}

std::string verified(const std::string& patched, const std::string& original, const std::string& brief)
{
    return "Verified " + againstOriginal(patched, original) + ": " + brief + ".";
}

std::string slotGroup(const std::string& slot)
{
    return "Slot " + slot;
}

std::string slotGroupStyle(const std::string& style)
{
    return ", " + style;
}

std::string slotGroupReplaced(const std::string& style)
{
    return ", to be replaced by " + style;
}

std::string slotLoadLoaded(const std::string& style, const std::string& slot, const std::string& file)
{
    return style + ": loaded into slot " + slot + " from " + file + "; load another SpColour file";
}

std::string slotLoadEmpty(const std::string& slot)
{
    return std::string(texts::clickToLoad) + ": a SpColour file for slot " + slot;
}

std::string cg15FileRole()
{
    return "CG15 file";
}

std::string slotFileRole(const std::string& slot, const std::string& style)
{
    return "Slot " + slot + ": " + style;
}

std::string multiFontRole(bool accepted)
{
    return accepted ? "MultiFont data (accepted)" : "MultiFont data (refused)";
}

std::string notTaken()
{
    return "not taken";
}

std::string changedFiles(const std::string& files, size_t count)
{
    return files + (count == 1 ? " has " : " have ") + changedSinceLoaded(count)
        + " (rewritten, cut short, moved or deleted)";
}

std::string nothingMadeFrom(const std::string& changed, size_t count)
{
    return changed + ". Nothing was made from " + them(count) + "; load " + them(count) + " again.";
}

std::string nothingMade(const std::string& changed, size_t count)
{
    return "Nothing made: " + changed + "; load " + them(count) + " again.";
}

} // namespace tw::commands::text
