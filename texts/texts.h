#pragma once

// The texts a user reads, the same in every front: the window's message
// boxes and captions, the page, the command line. They are the system's
// own words and are kept here alone; a front may add texts of its own
// (tooltips, the page's help lines) but never restates one of these.
// "\r\n" is a line break. The texts of the errors, of how a command
// ended and of the refusals are looked up in the user's language
// (texts/catalog.h) where they are shown.
#include "texts/catalog.h"

#include <string>

namespace tw::texts
{

// ------------------------------------------------------------- errors
// A file that cannot be opened or made, and a read or write the system
// refused; a text that names a file has the name where its "%s" stands.
// The commands' table (commands/error_words.h) words each error with these.

// TRANSLATORS: %s is the file's name.
inline constexpr words::Text unableToOpen = words::N_("Unable to open file \"%s\"");
// TRANSLATORS: %s is the file's name.
inline constexpr words::Text unableToCreate = words::N_("Unable to create file \"%s\"");
inline constexpr words::Text streamReadError = words::N_("Stream read error");
inline constexpr words::Text streamWriteError = words::N_("Stream write error");

// A MultiFont data file without its signature: the window's text, naming
// the file, and the command line's words for what happened to it.
inline constexpr words::Text notMultiFont
    // TRANSLATORS: %s is the file's name; MFD is the file's own three letters.
    = words::N_("Not a MultiFont data file \"%s\"\r\n\r\nIt has no \"MFD\" signature at offsets 0, 5 and 9");
inline constexpr words::Text notMultiFontLine
    = words::N_("not a MultiFont data file: no \"MFD\" signature at offsets 0, 5 and 9");

// Why "Also Patch For MultiFont" is greyed: where the data file is looked
// for (empty: the current folder) and what the look found there, told as
// an error's line.
inline std::string multiFontGreyed(const std::string& folder, const std::string& found)
{
    if (folder.empty())
        return words::fill(
            // TRANSLATORS: %s is an error's line, as the command line tells it.
            words::tr("Offered when the current folder holds MultiFontInfo.Data with its \"MFD\" signature\r\nNow: %s"),
            { found });
    // TRANSLATORS: %1$s is a folder's name, %2$s an error's line.
    return words::fill(words::tr("Offered when %1$s holds MultiFontInfo.Data with its \"MFD\" signature\r\nNow: %2$s"),
        { folder, found });
}

// A table pointer whose digits do not form a number.
inline std::string invalidInteger(const std::string& number)
{
    // TRANSLATORS: %s is the text read where a number belongs.
    return words::fill(words::tr("\"%s\" is an invalid integer"), { number });
}

// ------------------------------------------------------ how a command ended

inline constexpr words::Text notCg15 = words::N_("Not a DRM (CG15) file!\r\n\r\nPlease Reload File");
inline constexpr words::Text notSpColour = words::N_("Not a SpColour file!\r\n\r\nPlease Reload File");
inline constexpr words::Text nothingToPatch = words::N_("Nothing to Patch\r\n\r\nPlease Load Correct files");
// TRANSLATORS: the Dynamic Prompt File is the phone's Dnp.prf.
inline constexpr words::Text patched = words::N_("CG15 File Has Been Patch - Flash to Phone\r\n\r\nDont Forget to "
                                                 "update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset");
inline constexpr words::Text tempKept
    = words::N_("Unable to Overwrite Original File - Temp file created instead\r\n\r\nRename and then Flash to "
                "Phone\r\n\r\nDont Forget to update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset");
// An FPA patch that cannot be read, and one that does not suit the loaded
// CG15 file.
inline constexpr words::Text notFpa = words::N_("Not an FPA Patch File!\r\n\r\nPlease Reload File");
inline constexpr words::Text fpaUnfit
    = words::N_("FPA Patch Does Not Suit This CG15 File\r\n\r\nNothing Has Been Changed");
inline constexpr words::Text nothingForFpa
    = words::N_("Nothing to Create Patch File With\r\n\r\nPlease Load Correct files");
// TRANSLATORS: Flash & Backup is the flashing tool FlashBackup.
inline constexpr words::Text fpaCreated = words::N_("Patch File Created Use Flash & Backup To Apply\r\n\r\nDont Forget "
                                                    "to update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset");
// Create FPA Patch With Undo: the script's message, naming its undo.
inline std::string fpaCreatedWithUndo(const std::string& undoFile)
{
    return words::fill(
        // TRANSLATORS: %s is the undo script's file name.
        words::tr("Patch File Created Use Flash & Backup To Apply\r\n\r\nUndo Patch File Created: "
                  "%s\r\n\r\nDont Forget to update your Dynamic Prompt File\r\n\r\nSystem Will Now Reset"),
        { undoFile });
}
// Check FPA Patch and Apply FPA Patch with no CG15 file loaded; Check FPA
// Patch's verdict, before its report.
inline constexpr words::Text nothingToCheckFpa = words::N_("No CG15 File Loaded\r\n\r\nPlease Load Correct files");
inline constexpr words::Text fpaSuits = words::N_("FPA Patch Suits This CG15 File");
inline constexpr words::Text fpaDoesNotSuit = words::N_("FPA Patch Does Not Suit This CG15 File");

// ------------------------------------------------------------- refusals
// A patch, a script or a restore that declines to run, in the window's own
// wording.

inline constexpr words::Text fileChanged
    = words::N_("CG15 File Has Changed Since It Was Loaded\r\n\r\nNothing Was Patched - Please Reload File");
inline constexpr words::Text layoutBroken
    = words::N_("CG15 File Tables Overlap Or Lie Past Its End\r\n\r\nNothing Was Patched - File Not Supported");
// The same layout refused by the FPA command: no script, and nothing patched
// either, so the text speaks of the script.
inline constexpr words::Text scriptLayoutBroken
    = words::N_("CG15 File Tables Overlap Or Lie Past Its End\r\n\r\nNo Patch File Was Created - File Not Supported");
// What the load reads to accept and name the file, which an edit of the
// options chosen would cover.
enum class LoadedField { Header, DrmMarker, FirmwareName };
// That edit refused by the patch, or by the FPA command (`script`).
inline const char* editCoversLoaded(LoadedField field, bool script)
{
    switch (field) {
    case LoadedField::Header:
        return script ? words::tr("CG15 File's Header Lies Where This Patch Writes\r\n\r\nNo Patch File Was Created - "
                                  "Leave Out The Slot Or Option That Writes There")
                      : words::tr("CG15 File's Header Lies Where This Patch Writes\r\n\r\nNothing Was Patched - Leave "
                                  "Out The Slot Or Option That Writes There");
    case LoadedField::DrmMarker:
        return script
            ? words::tr("CG15 File's DRM Marker Lies Where This Patch Writes\r\n\r\nNo Patch File Was Created "
                        "- Leave Out The Slot Or Option That Writes There")
            : words::tr("CG15 File's DRM Marker Lies Where This Patch Writes\r\n\r\nNothing Was Patched - "
                        "Leave Out The Slot Or Option That Writes There");
    case LoadedField::FirmwareName:
        break;
    }
    return script ? words::tr("CG15 File's Firmware Name Lies Where This Patch Writes\r\n\r\nNo Patch File Was Created "
                              "- Leave Out The Slot Or Option That Writes There")
                  : words::tr("CG15 File's Firmware Name Lies Where This Patch Writes\r\n\r\nNothing Was Patched - "
                              "Leave Out The Slot Or Option That Writes There");
}
inline constexpr words::Text fileInUse
    = words::N_("CG15 File Is In Use By Another Program\r\n\r\nNothing Was Patched - Close It There And Try Again");
inline constexpr words::Text heldByTintwright = words::N_(
    "CG15 File Is Loaded In Another Tintwright Window Or Command\r\n\r\nNothing Was Patched - Close It There And Try "
    "Again");
// A file or folder that another of the user's Tintwright commands holds for
// the moment: the window's paragraphs after the file's name, and the
// command line's cause; each names that command with commandNamed(), where
// it left its name.
inline constexpr words::Text windowBeingReplaced
    // TRANSLATORS: %s names the other command, as " (tintwright-cli patch, process 4242)", or is empty.
    = words::N_("Another Tintwright Command Is Patching Or Restoring It%s\r\n\r\nTry Again When It Has Finished");
inline constexpr words::Text windowFolderBusy
    // TRANSLATORS: %s names the other command, as " (tintwright-cli patch, process 4242)", or is empty.
    = words::N_("Another Tintwright Command Is Writing Its Files There%s\r\n\r\nTry Again When It Has Finished");
// TRANSLATORS: %s names the other command, as " (tintwright-cli patch, process 4242)", or is empty.
inline constexpr words::Text beingReplaced = words::N_("another Tintwright command is replacing it%s");
inline constexpr words::Text beingReplacedNothingRestored
    // TRANSLATORS: %s names the other command, as " (tintwright-cli patch, process 4242)", or is empty.
    = words::N_("another Tintwright command is replacing it%s; nothing was restored");
inline constexpr words::Text folderBusy
    // TRANSLATORS: %s names the other command, as " (tintwright-cli patch, process 4242)", or is empty.
    = words::N_("another Tintwright command is writing its files there%s; nothing was written");
// " (tintwright-cli patch, process 4242)"; empty for a command that left no name.
inline std::string commandNamed(const std::string& name, long pid)
{
    if (name.empty())
        return {};
    if (pid <= 0)
        // TRANSLATORS: %s is a command, as "tintwright-cli patch"; the text follows another, its space first.
        return words::fill(words::tr(" (%s)"), { name });
    // TRANSLATORS: %1$s is a command, as "tintwright-cli patch", %2$s its process number; the text follows
    // another, its space first.
    return words::fill(words::tr(" (%1$s, process %2$s)"), { name, std::to_string(pid) });
}

// A write-protected ".tmp" that an earlier patch kept, with other bytes
// than this patch makes: the window's paragraph after the file's name, and
// the command line's cause.
inline constexpr words::Text windowKeptTempStands = words::N_(
    "A Write-Protected Patched File Kept By An Earlier Patch Stands There\r\n\r\nRename It (To Flash It) Or "
    "Delete It, Then Patch Again");
inline constexpr words::Text keptTempStands
    = words::N_("a write-protected patched file kept by an earlier patch stands there, with other bytes than this "
                "patch makes; rename it (to flash it) or delete it, then patch again");

// A restore refusing the ".Bak" itself.
inline constexpr words::Text backupNotWhole = words::N_(
    "CG15 Backup Is Not As Long As The CG15 File\r\n\r\nNothing Was Restored - The Backup Is Cut Short Or Not Its Own");
inline constexpr words::Text backupLayoutBroken
    = words::N_("CG15 Backup Tables Overlap Or Lie Past Its End\r\n\r\nNothing Was Restored - Backup Not Usable");
inline constexpr words::Text backupChanged
    = words::N_("CG15 Backup Has Changed While It Was Being Restored\r\n\r\nNothing Was Restored - Please Try Again");
// An FPA script rewritten while apply-fpa or undo-fpa read it.
inline constexpr words::Text scriptChanged
    = words::N_("FPA Patch File Has Changed Since It Was Read\r\n\r\nNothing Has Been Changed - Please Reload File");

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
