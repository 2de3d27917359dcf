#pragma once

// The texts a user reads, the same in every front: the window's message
// boxes and captions, the page, the command line. They are the system's
// own words and are kept here alone; a front may add texts of its own
// (tooltips, the page's help lines) but never restates one of these.
// "\r\n" is a line break.
#include <string>

namespace tw::texts
{

// ------------------------------------------------------------- errors
// A file that cannot be opened or made, and a read or write the system
// refused; a text that names a file has the name between its two parts.
// The commands' table (commands/error_words.h) words each error with these.

inline constexpr const char* unableToOpenBefore = "Unable to open file \"";
inline constexpr const char* unableToCreateBefore = "Unable to create file \"";
inline constexpr const char* fileNameAfter = "\"";
inline constexpr const char* streamReadError = "Stream read error";
inline constexpr const char* streamWriteError = "Stream write error";

// A MultiFont data file without its signature: the window's text, naming
// the file between its two parts, and the cause, as the command line too
// gives it.
inline constexpr const char* notMultiFontBefore = "Not a MultiFont data file \"";
inline constexpr const char* noMultiFontSignature = "no \"MFD\" signature at offsets 0, 5 and 9";
inline std::string notMultiFontAfter()
{
    return std::string("\"\r\n\r\nIt has ") + noMultiFontSignature;
}

// Why "Also Patch For MultiFont" is greyed: where the data file is looked
// for (empty: the current folder) and what the look found there, told as
// an error's line.
inline std::string multiFontGreyed(const std::string& folder, const std::string& found)
{
    return "Offered when " + (folder.empty() ? std::string("the current folder") : folder)
        + " holds MultiFontInfo.Data with its \"MFD\" signature\r\nNow: " + found;
}

// A table pointer whose digits do not form a number.
inline std::string invalidInteger(const std::string& number)
{
    return "\"" + number + "\" is an invalid integer";
}

// ------------------------------------------------------ how a command ended

inline constexpr const char* notCg15 = "Not a DRM (CG15) file!\r\n\r\nPlease Reload File";
inline constexpr const char* notSpColour = "Not a SpColour file!\r\n\r\nPlease Reload File";
inline constexpr const char* nothingToPatch = "Nothing to Patch\r\n\r\nPlease Load Correct files";
inline constexpr const char* patched = "CG15 File Has Been Patch - Flash to Phone\r\n\r\nDont Forget to update your "
                                       "Dynamic Prompt File\r\n\r\nSystem Will Now Reset";
inline constexpr const char* tempKept = "Unable to Overwrite Original File - Temp file created instead\r\n\r\nRename "
                                        "and then Flash to Phone\r\n\r\nDont Forget to update your Dynamic Prompt "
                                        "File\r\n\r\nSystem Will Now Reset";
// An FPA patch that cannot be read, and one that does not suit the loaded
// CG15 file.
inline constexpr const char* notFpa = "Not an FPA Patch File!\r\n\r\nPlease Reload File";
inline constexpr const char* fpaUnfit = "FPA Patch Does Not Suit This CG15 File\r\n\r\nNothing Has Been Changed";
inline constexpr const char* nothingForFpa = "Nothing to Create Patch File With\r\n\r\nPlease Load Correct files";
inline constexpr const char* fpaCreated = "Patch File Created Use Flash & Backup To Apply\r\n\r\nDont Forget to "
                                          "update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset";
// Create FPA Patch With Undo: the script's message, naming its undo.
inline std::string fpaCreatedWithUndo(const std::string& undoFile)
{
    return "Patch File Created Use Flash & Backup To Apply\r\n\r\nUndo Patch File Created: " + undoFile
        + "\r\n\r\nDont Forget to update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset";
}
// Check FPA Patch and Apply FPA Patch with no CG15 file loaded; Check FPA
// Patch's verdict, before its report.
inline constexpr const char* nothingToCheckFpa = "No CG15 File Loaded\r\n\r\nPlease Load Correct files";
inline constexpr const char* fpaSuits = "FPA Patch Suits This CG15 File";
inline constexpr const char* fpaDoesNotSuit = "FPA Patch Does Not Suit This CG15 File";

// ------------------------------------------------------------- refusals
// A patch, a script or a restore that declines to run, in the window's own
// wording.

inline constexpr const char* fileChanged
    = "CG15 File Has Changed Since It Was Loaded\r\n\r\nNothing Was Patched - Please Reload File";
inline constexpr const char* layoutBroken
    = "CG15 File Tables Overlap Or Lie Past Its End\r\n\r\nNothing Was Patched - File Not Supported";
// The same layout refused by the FPA command: no script, and nothing patched
// either, so the text speaks of the script.
inline constexpr const char* scriptLayoutBroken
    = "CG15 File Tables Overlap Or Lie Past Its End\r\n\r\nNo Patch File Was Created - File Not Supported";
// An edit of the options chosen would cover what the load reads to accept
// and name the file (`field`: "Header", "DRM Marker", "Firmware Name"),
// refused by the patch or by the FPA command (`script`).
inline std::string editCoversLoaded(const char* field, bool script)
{
    return std::string("CG15 File's ") + field + " Lies Where This Patch Writes\r\n\r\n"
        + (script ? "No Patch File Was Created" : "Nothing Was Patched")
        + " - Leave Out The Slot Or Option That Writes There";
}
inline constexpr const char* fileInUse
    = "CG15 File Is In Use By Another Program\r\n\r\nNothing Was Patched - Close It There And Try Again";
inline constexpr const char* heldByTintwright
    = "CG15 File Is Loaded In Another Tintwright Window Or Command\r\n\r\nNothing Was Patched - Close It There And Try "
      "Again";
// A file or folder that another of the user's Tintwright commands holds for
// the moment: the window's paragraph after the file's name, and the command
// line's cause; commandNamed() says which command, where it left its name.
inline constexpr const char* windowBeingReplaced = "Another Tintwright Command Is Patching Or Restoring It";
inline constexpr const char* windowFolderBusy = "Another Tintwright Command Is Writing Its Files There";
inline constexpr const char* windowTryAgain = "Try Again When It Has Finished";
inline constexpr const char* beingReplaced = "another Tintwright command is replacing it";
inline constexpr const char* folderBusy = "another Tintwright command is writing its files there";
// " (tintwright-cli patch, process 4242)"; empty for a command that left no name.
inline std::string commandNamed(const std::string& name, long pid)
{
    if (name.empty())
        return {};
    return " (" + name + (pid > 0 ? ", process " + std::to_string(pid) : std::string()) + ")";
}

// A write-protected ".tmp" that an earlier patch kept, with other bytes
// than this patch makes: the window's paragraph after the file's name, and
// the command line's cause.
inline constexpr const char* windowKeptTempStands
    = "A Write-Protected Patched File Kept By An Earlier Patch Stands There\r\n\r\nRename It (To Flash It) Or "
      "Delete It, Then Patch Again";
inline constexpr const char* keptTempStands = "a write-protected patched file kept by an earlier patch stands there, "
                                              "with other bytes than this patch makes; rename it (to flash it) or "
                                              "delete it, then patch again";

// A restore refusing the ".Bak" itself.
inline constexpr const char* backupNotWhole = "CG15 Backup Is Not As Long As The CG15 File\r\n\r\nNothing Was Restored "
                                              "- The Backup Is Cut Short Or Not Its Own";
inline constexpr const char* backupLayoutBroken
    = "CG15 Backup Tables Overlap Or Lie Past Its End\r\n\r\nNothing Was Restored - Backup Not Usable";
inline constexpr const char* backupChanged
    = "CG15 Backup Has Changed While It Was Being Restored\r\n\r\nNothing Was Restored - Please Try Again";

// ------------------------------------------------------------- captions

// The controls' captions, in the window and on the page; "&" marks the
// letter of the access key (Alt+P).
inline constexpr const char* windowTitle = "Tintwright - By Larkmoor";
inline constexpr const char* firmwareNameInFile = "Firmware Name in File";
inline constexpr const char* backup = "Backup";
inline constexpr const char* loadCg15File = "Load CG15 File";
inline constexpr const char* reset = "Reset";
inline constexpr const char* fullProgramReset = "Full Program Reset";
inline constexpr const char* overwriteColourStyle = "Overwrite Colour Style ?";
inline constexpr const char* withColourStyle = "With Colour Style ?";
inline constexpr const char* stringIdHeading = "Dnp.prf StringID";
inline constexpr const char* storeNames = "Store Colour Style Name In CG15 File";
inline constexpr const char* alsoMultiFont = "Also Patch For MultiFont";
inline constexpr const char* alsoBlankScreen = "Also Patch For Blank Screen";
inline constexpr const char* patchCg15File = "&Patch CG15 File";
inline constexpr const char* createFpaPatch = "&Create FPA Patch";
// The File menu's FPA items, and the file type of their dialog.
inline constexpr const char* checkFpaPatch = "Chec&k FPA Patch\u2026";
inline constexpr const char* applyFpaPatch = "&Apply FPA Patch\u2026";
inline constexpr const char* createFpaPatchWithUndo = "Create FPA Patch With &Undo";
inline constexpr const char* fpaFileType = "FPA Patch File";
// The file dialogs' entries.
inline constexpr const char* cg15FileType = "DRM File (CG15) in SMG format";
inline constexpr const char* spColourFileType = "SpColour File";

// The panels' and buttons' words for what is loaded.
inline constexpr const char* cg15NotLoaded = "CG15 Not Loaded";
inline constexpr const char* awaitingSpColour = "Awaiting SpColour File";
inline constexpr const char* clickToLoad = "Click To Load File";
inline constexpr const char* namesHeld = "CG15 File Holds Some Colour Style Names - Stored Names Are Loaded";
inline constexpr const char* namesDefault = "CG15 File Does Not Hold Any Colour Style Names - Default Names Are Loaded";

inline constexpr const char* internalVersion = "Internal  Version No:- 3.0.0.1";
inline constexpr const char* externalVersion = "External Version No:- 1.0.0.0";

// ------------------------------------------------------------ the About box

inline constexpr const char* aboutTitleLine = "Tintwright\r\n";
inline constexpr const char* aboutMakerLine = "Made by Larkmoor, 2026\r\n";
inline constexpr const char* aboutPurposeLine = "Replaces the colour styles of CG15 firmware files\r\n";

// The About box: its three fixed lines, then the two version captions as the
// window's labels show them when it opens (blank before its first activation).
inline std::string aboutText(const std::string& internalCaption, const std::string& externalCaption)
{
    return std::string(aboutTitleLine) + aboutMakerLine + aboutPurposeLine + internalCaption + "\r\n" + externalCaption;
}

} // namespace tw::texts
