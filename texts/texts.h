#pragma once

// The texts a user reads, the same in every front: the window's message
// boxes and captions, the page, the command line. They are the system's
// own words and are kept here alone; a front may add texts of its own
// (tooltips, the page's help lines) but never restates one of these.
// "\r\n" is a line break.
#include "texts/catalog.h"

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
// letter of the access key (Alt+P). Each is looked up where it is shown
// (words::tr); its context names the window's control, whose width in the
// design its translator's note gives: a longer caption widens the window.

// TRANSLATORS: the window's title bar, 690 px wide.
inline constexpr words::Text windowTitle = words::NC_("Form1", "Tintwright - By Larkmoor");
// TRANSLATORS: a bold heading 125 px wide.
inline constexpr words::Text firmwareNameInFile = words::NC_("Label4", "Firmware Name in File");
// TRANSLATORS: a check box 57 px wide, its box included; in the CG15 row and each slot row.
inline constexpr words::Text backup = words::NC_("CheckBox1", "Backup");
// TRANSLATORS: a button 133 px wide.
inline constexpr words::Text loadCg15File = words::NC_("Button1", "Load CG15 File");
// TRANSLATORS: a button 48 px wide, in the CG15 row and each slot row.
inline constexpr words::Text reset = words::NC_("Button11", "Reset");
// TRANSLATORS: a button 111 px wide.
inline constexpr words::Text fullProgramReset = words::NC_("Button18", "Full Program Reset");
// TRANSLATORS: a bold heading 138 px wide, over the style names of the CG15 file.
inline constexpr words::Text overwriteColourStyle = words::NC_("Label1", "Overwrite Colour Style ?");
// TRANSLATORS: a bold heading 110 px wide, over the styles that replace them.
inline constexpr words::Text withColourStyle = words::NC_("Label2", "With Colour Style ?");
// TRANSLATORS: a bold heading 93 px wide; Dnp.prf is a file name.
inline constexpr words::Text stringIdHeading = words::NC_("Label3", "Dnp.prf StringID");
// TRANSLATORS: a check box 196 px wide, its box included, in a smaller face.
inline constexpr words::Text storeNames = words::NC_("CheckBox8", "Store Colour Style Name In CG15 File");
// TRANSLATORS: a check box 135 px wide, its box included, in a smaller face.
inline constexpr words::Text alsoMultiFont = words::NC_("CheckBox9", "Also Patch For MultiFont");
// TRANSLATORS: a check box 156 px wide, its box included, in a smaller face.
inline constexpr words::Text alsoBlankScreen = words::NC_("CheckBox10", "Also Patch For Blank Screen");
// TRANSLATORS: a button 326 px wide, and an item of the menu bar.
inline constexpr words::Text patchCg15File = words::NC_("Button8", "&Patch CG15 File");
// TRANSLATORS: a button 177 px wide, and an item of the menu bar.
inline constexpr words::Text createFpaPatch = words::NC_("Button9", "&Create FPA Patch");
// The File menu's FPA items, and the file type of their dialog.
// TRANSLATORS: an item of the File menu, which grows to fit it.
inline constexpr words::Text checkFpaPatch = words::NC_("MenuItem6", "Chec&k FPA Patch\u2026");
// TRANSLATORS: an item of the File menu, which grows to fit it.
inline constexpr words::Text applyFpaPatch = words::NC_("MenuItem7", "&Apply FPA Patch\u2026");
// TRANSLATORS: an item of the File menu, which grows to fit it.
inline constexpr words::Text createFpaPatchWithUndo = words::NC_("MenuItem8", "Create FPA Patch With &Undo");
// TRANSLATORS: a file type in the open dialog's list, which grows to fit it.
inline constexpr words::Text fpaFileType = words::NC_("OpenDialog8", "FPA Patch File");
// The file dialogs' entries.
// TRANSLATORS: a file type in the open dialog's list, which grows to fit it; SMG is a file type.
inline constexpr words::Text cg15FileType = words::NC_("OpenDialog1", "DRM File (CG15) in SMG format");
// TRANSLATORS: a file type in the open dialog's list, which grows to fit it.
inline constexpr words::Text spColourFileType = words::NC_("OpenDialog2", "SpColour File");

// The panels' and buttons' words for what is loaded.
// TRANSLATORS: a panel 113 px wide (the right column; the left one is 136 px).
inline constexpr words::Text cg15NotLoaded = words::NC_("Panel3", "CG15 Not Loaded");
// TRANSLATORS: a panel 113 px wide.
inline constexpr words::Text awaitingSpColour = words::NC_("Panel3", "Awaiting SpColour File");
// TRANSLATORS: a button 133 px wide, in each slot row.
inline constexpr words::Text clickToLoad = words::NC_("Button2", "Click To Load File");
inline constexpr words::Text namesHeld
    // TRANSLATORS: a one-line notice 513 px wide.
    = words::NC_("Panel14", "CG15 File Holds Some Colour Style Names - Stored Names Are Loaded");
inline constexpr words::Text namesDefault
    // TRANSLATORS: a one-line notice 513 px wide.
    = words::NC_("Panel14", "CG15 File Does Not Hold Any Colour Style Names - Default Names Are Loaded");

// TRANSLATORS: a label sized to its text, with 153 px to the window's right edge; "No:-" is short for number.
inline constexpr words::Text internalVersion = words::NC_("Label9", "Internal  Version No:- 3.0.0.1");
// TRANSLATORS: a label sized to its text, with 153 px to the window's right edge.
inline constexpr words::Text externalVersion = words::NC_("Label10", "External Version No:- 1.0.0.0");

// ------------------------------------------------------------ the About box

// The program's name heads the box; it is a name, the same in every language.
inline constexpr const char* aboutTitle = "Tintwright";
// TRANSLATORS: a line of the About box.
inline constexpr words::Text aboutMaker = words::N_("Made by Larkmoor, 2026");
// TRANSLATORS: a line of the About box.
inline constexpr words::Text aboutPurpose = words::N_("Replaces the colour styles of CG15 firmware files");

// The About box: its three fixed lines, then the two version captions as the
// window's labels show them when it opens (blank before its first activation).
inline std::string aboutText(const std::string& internalCaption, const std::string& externalCaption)
{
    return std::string(aboutTitle) + "\r\n" + words::tr(aboutMaker) + "\r\n" + words::tr(aboutPurpose) + "\r\n"
        + internalCaption + "\r\n" + externalCaption;
}

} // namespace tw::texts
