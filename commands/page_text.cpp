/*
 * Words the page's sentences by joining fixed pieces with the values passed in, and hands them to
 * the page as a table of rows. Values arrive as finished text, so a function gives the same
 * sentence around a real file name and around a placeholder such as "{file}". Longer sentences are
 * built from shorter ones: doing() feeds progress() and cancelled(), and cancelled() feeds the
 * longer texts about cancelling. Where a count, a flag or a command picks the wording, a number
 * the caller wants shown comes separately, as text.
 */
#include "commands/page_text.h"

#include "commands/given_files.h"
#include "commands/number_text.h"
#include "commands/page_sentences.h"
#include "texts/texts.h"

#include <algorithm>
#include <cctype>
#include <initializer_list>
#include <string_view>

namespace tw::commands::text
{
namespace
{

// A sentence's pieces, one after the other: one call for each sentence,
// rather than a chain of string additions built into each.
std::string joined(std::initializer_list<std::string_view> pieces)
{
    // The pieces are views and own nothing. A temporary among them, such as the string grouped()
    // returns, lives until the caller's full expression ends, by which time its bytes are copied
    // into `out`. A list of views kept in a variable for later would dangle.
    std::string out;
    for (const std::string_view piece : pieces)
        out += piece;
    return out;
}

// "it" or "them", as many files as `count`.
std::string them(size_t count)
{
    // Only one takes the singular; zero reads "them".
    return count == 1 ? "it" : "them";
}

} // namespace

std::string couldNotLoad(std::string_view file)
{
    return joined({ "Could not load ", file, "." });
}

std::string couldNotLoadIntoSlot(std::string_view file, std::string_view slot)
{
    return joined({ "Could not load ", file, " into slot ", slot, "." });
}

std::string loadedCg15(std::string_view file, std::string_view firmware, std::string_view size)
{
    // All three parameters have the same type, so a call with the firmware and the size swapped
    // would compile. The names in this sentence's row follow the same order and have to move with
    // it.
    return joined({ "Loaded ", file, " as the CG15 file: firmware ", firmware, ", ", size, "." });
}

std::string loadedIntoSlot(std::string_view file, std::string_view slot, std::string_view style)
{
    return joined({ "Loaded ", file, " into slot ", slot, ": style ", style, "." });
}

std::string multiFontAccepted(std::string_view file)
{
    // The option's label is looked up from its own constant instead of being typed again, so the
    // quoted words follow the label when that text changes. The quotation marks belong to this
    // sentence, not to the label.
    return joined({ "Accepted ", file, " as the MultiFont data file: \"", words::tr(texts::alsoMultiFont),
        "\" can now be ticked." });
}

std::string multiFontRefused(std::string_view file)
{
    // Quotes the label the same way as multiFontAccepted(), so that both answers name the option
    // alike.
    return joined({ "Refused ", file, ": it is not a MultiFont data file, so \"", words::tr(texts::alsoMultiFont),
        "\" stays off." });
}

std::string cannotRead(std::string_view file)
{
    return joined({ "Cannot read \"", file,
        "\": the browser could not read it (it may be a folder, or have been moved, changed or locked since it"
        " was chosen)." });
}

std::string archiveHasTooManyEntries(std::string_view file)
{
    // The limit is formatted from the constant, so the message follows when the limit changes. A
    // limit of 1234 would read "1,234" with the English separator. grouped() takes a signed
    // number, hence the cast.
    return joined({ "Cannot load \"", file, "\": it holds more than ", grouped(int64_t(mostArchiveEntries)),
        " entries, more than the page reads from one ZIP archive." });
}

std::string archiveUnpacksTooMuch(std::string_view file)
{
    // Scaled shows a large limit in a short form with one decimal: 1536 bytes would read "1.5
    // KiB", and exactly 1024 * 1024 bytes "1.0 MiB".
    return joined({ "Cannot load \"", file, "\": its CG15 and SpColour files unpack to more than ",
        byteCountText(int64_t(largestArchiveUnpacked), ByteForm::Scaled),
        " together, more than the page reads from one ZIP archive." });
}

std::string archiveUnreadable(std::string_view file)
{
    return joined({ "Cannot load \"", file, "\": it is not a ZIP archive the page can read, or it is damaged." });
}

std::string archiveHoldsNone(std::string_view file)
{
    // For an archive that could be opened but has neither kind of file in it; archiveUnreadable()
    // words the case where it cannot be opened.
    return joined({ "Nothing loaded from ", file, ": it holds no CG15 file (*.smg) and no SpColour file (*.sch)." });
}

std::string zipArchiveType()
{
    return "ZIP archive of CG15 and SpColour files";
}

std::string cg15IsReset()
{
    return "The CG15 file is reset.";
}

std::string everythingIsReset()
{
    return "Everything is reset.";
}

std::string slotIsReset(std::string_view slot)
{
    return joined({ "Slot ", slot, " is reset." });
}

std::string doing(std::string_view command)
{
    // The checksum commands are looked up first and share one phrase, so a name added to
    // checksumWork needs no branch here. Each phrase begins with a capital because progress()
    // starts its line with it; cancelled() lowers that letter again.
    if (std::find(checksumWork.begin(), checksumWork.end(), command) != checksumWork.end())
        return "Taking checksums";
    if (command == "patch")
        return "Patching and checking";
    if (command == "verify")
        return "Verifying";
    if (command == archiveWork)
        return "Saving the archive";
    // A name that matches nothing above, an unfilled placeholder included, still gets a phrase, so
    // progress() and cancelled() have no case without words.
    return "Working";
}

std::string progress(std::string_view command, std::string_view done, std::string_view total)
{
    // The bytes each command reads, as its row counts them.
    std::string_view what;
    // For "patch" the note tells why the total can be larger than the file: the bytes read while
    // patching and those read while checking both count. These branches compare the same names as
    // doing(), so a renamed command has to change in both functions.
    if (command == "patch")
        what = ", the CG15 file read twice: to patch it, then to check the patched file";
    else if (command == "verify")
        what = ", the patched file and its original";
    else if (command == archiveWork)
        what = ", the files it holds";
    // `what` brings its own comma and space. For a command without a note it stays an empty view,
    // and the line ends after the total, as in "Verifying: 1 of 2" without its tail.
    return joined({ doing(command), ": ", done, " of ", total, what });
}

std::string working()
{
    return "Working…";
}

std::string stillWorking()
{
    return "Still working: please wait until the page has finished.";
}

std::string cancelled(std::string_view command)
{
    // Its first letter only: a name in it ("ZIP") keeps its capitals.
    std::string what = doing(command);
    // Writing to the first character of an empty string would be undefined, hence the test. The
    // cast is needed because tolower() accepts only values of an unsigned char or EOF, and a plain
    // char can be negative. "Saving the archive" becomes "saving the archive".
    if (!what.empty())
        what[0] = char(std::tolower(static_cast<unsigned char>(what[0])));
    return joined({ "Cancelled: ", what, "." });
}

std::string cancelledFilesKept(std::string_view command)
{
    // cancelled() ends with a full stop, so the added sentence starts with a space: "verify" gives
    // "Cancelled: verifying. The page holds the same files."
    return joined({ cancelled(command), " The page holds the same files." });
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
    // The literal is a command name that doing() looks up by its exact spelling; a name found
    // nowhere there would read "Cancelled: working."
    return joined(
        { cancelled("writtenSums"), " Nothing was written over the file you loaded; save the results below." });
}

std::string writtenToYourFiles()
{
    return "Written to your files";
}

std::string replacedBackupsInFolder(std::string_view folder)
{
    return joined({ "The patched firmware replaced the file you loaded; the backups are in the folder ", folder, "." });
}

std::string replacedSaveBackups()
{
    return "The patched firmware replaced the file you loaded; save the backups below.";
}

std::string writtenBackOverLoaded()
{
    // Lower case and without a full stop, so that it can end a longer line, for example as the
    // `where` of mainFileWritten(), which adds the full stop itself.
    return "written back over the file you loaded";
}

std::string savedInFolder(std::string_view folder)
{
    // The same kind of phrase as writtenBackOverLoaded(): either fits as the `where` of
    // mainFileWritten() or sideFileWritten().
    return joined({ "saved in the folder ", folder });
}

std::string saveYourPatchedFirmware()
{
    return "Save your patched firmware";
}

std::string savePatchedNote()
{
    // Adjacent literals are joined with nothing between them, so the second one has to start with
    // the space.
    return "Nothing is saved until you save it here. Flash only the patched firmware; check its SHA-256 after"
           " copying it.";
}

std::string whatThePatchChanged()
{
    return "What the patch changed";
}

std::string patchedWrittenBack(std::string_view file, std::string_view size)
{
    return joined({ "Patched: ", file, " written back in place (", size, ")." });
}

std::string patchedReadyToSave(std::string_view file, std::string_view size)
{
    return joined({ "Patched: ", file, " is ready to save (", size, ")." });
}

std::string saveYourFpaScript()
{
    return "Save your FPA script";
}

std::string saveFpaNote()
{
    return "Nothing is saved until you save it here. Apply it with Flash & Backup.";
}

std::string fpaReadyToSave(std::string_view file, std::string_view size)
{
    return joined({ "FPA script ", file, " is ready to save (", size, ")." });
}

std::string fpaPatchLabel()
{
    return "FPA patch (*.fpa)";
}

std::string loadCg15BeforeFpa()
{
    return "Load a CG15 file first: an FPA patch is checked against it.";
}

std::string fpaAgainst(std::string_view script, std::string_view file)
{
    // A phrase, not a sentence: it has no full stop, and checkedFpaSuits() and
    // checkedFpaDoesNotSuit() spell out the same words themselves, so a change here does not reach
    // them.
    return joined({ script, " against ", file });
}

std::string checkedFpaSuits(std::string_view script, std::string_view file)
{
    return joined({ "Checked ", script, " against ", file, ": it suits this file." });
}

std::string checkedFpaDoesNotSuit(std::string_view script, std::string_view file)
{
    return joined({ "Checked ", script, " against ", file, ": it does not suit this file; see why below." });
}

std::string couldNotCheckFpa(std::string_view script)
{
    return joined({ "Could not check ", script, "." });
}

std::string applyFpaButton()
{
    return "Apply FPA Patch";
}

std::string undoScriptRole()
{
    return "the FPA script that undoes it";
}

std::string results()
{
    return "Results";
}

std::string nothingToSaveYet()
{
    return "Nothing to save yet: the files a patch or an FPA script makes appear here, to save.";
}

std::string savedAsNote(std::string_view saveAs, std::string_view file)
{
    // Takes the new name first and the file's own name second, the order in which they are shown.
    // The leading space is part of the text, because fileOffered() puts its note straight after
    // the role.
    return joined({ " (saved as \"", saveAs, "\": some browsers or systems would change or refuse \"", file, "\")" });
}

std::string takingItsChecksums()
{
    return "Taking its checksums…";
}

std::string checksumsNotTaken()
{
    return "Checksums not taken: cancelled.";
}

std::string sumsLine(std::string_view size, std::string_view crc32, std::string_view sha256)
{
    // The sums are shown as they are passed in: nothing here checks their length or the case of
    // their digits.
    return joined({ size, " · CRC32 ", crc32, " · SHA-256 ", sha256 });
}

std::string mainFileWritten(std::string_view file, std::string_view role, std::string_view where)
{
    // Only the full stop is added, so that the line for the main file and the one for a side file
    // keep the same layout.
    return joined({ sideFileWritten(file, role, where), "." });
}

std::string sideFileWritten(std::string_view file, std::string_view role, std::string_view where)
{
    return joined({ file, " - ", role, " - ", where });
}

std::string fileOffered(std::string_view link, std::string_view role, std::string_view note)
{
    // No separator stands before `note`: an empty note leaves no stray space at the end, and one
    // with text has to bring its own space, as savedAsNote() does.
    return joined({ link, " - ", role, note });
}

std::string saveCaption(std::string_view file)
{
    return joined({ "Save ", file });
}

std::string originalFirmware(std::string_view file, std::string_view sha256)
{
    return joined({ "Original firmware ", file, ": SHA-256 ", sha256 });
}

std::string copySha256()
{
    return "Copy";
}

std::string copySha256Of(std::string_view file)
{
    return joined({ "Copy the SHA-256 of ", file });
}

std::string copiedSha256(std::string_view file)
{
    return joined({ "Copied the SHA-256 of ", file, "." });
}

std::string notCopiedSha256(std::string_view file)
{
    return joined(
        { "The browser did not let the page copy the SHA-256 of ", file, "; select its digits and copy them." });
}

std::string compareHeading()
{
    return "Compare a SHA-256";
}

std::string compareLabel()
{
    return "Expected SHA-256, as its source gives it";
}

std::string compareButton()
{
    return "Compare";
}

std::string compareMatches(std::string_view files)
{
    // `files` may be several names already joined, with listSeparator() between them. The wording
    // is the same for one match or more, so no count is needed.
    return joined({ "It matches the SHA-256 of ", files, "." });
}

std::string compareMatchesNone(std::string_view count, size_t n)
{
    // `n` only picks the wording and `count` holds the digits to show, so the page can have the
    // plural with "{count}" left in it. With "3" and 3 the text begins "It matches none of the 3
    // SHA-256 sums shown"; with 1 `count` is not used. Zero would take the plural, but
    // compareNothingShown() has the words for that case.
    const std::string which = n == 1 ? std::string("It does not match the SHA-256 shown")
                                     : joined({ "It matches none of the ", count, " SHA-256 sums shown" });
    return joined({ which, ": none of these files is the one it was given for." });
}

std::string compareNothingShown()
{
    return "No SHA-256 is shown yet to compare it with: load a file, or make one, first.";
}

std::string compareNotSha256()
{
    // 256 bits at four bits a digit make the 64 digits.
    return "That is not a SHA-256: one is 64 hexadecimal digits (0 to 9 and a to f).";
}

std::string fileAndRole(std::string_view file, std::string_view role)
{
    // Puts the role in brackets so that the result can be one item in a list: "a.smg (the original
    // firmware)", with originalFirmwareRole() as the role.
    return joined({ file, " (", role, ")" });
}

std::string originalFirmwareRole()
{
    return "the original firmware";
}

std::string listSeparator()
{
    // The space is part of the separator, so whoever joins names with it adds none.
    return ", ";
}

std::string everyFile(std::string_view count, size_t n)
{
    // Lower case, because it stands inside a sentence as the `every` of savedInTheFolder(),
    // savedArchive() or savedArchiveAs(): "Saved all 3 files in the folder ...". As in
    // compareMatchesNone(), `n` chooses the form and `count` is what is shown; for one file
    // `count` is ignored.
    return n == 1 ? "the one file" : joined({ "all ", count, " files" });
}

std::string cannotBeSavedUnderName(std::string_view files)
{
    return joined({ "Nothing saved: ", files, " cannot be saved under that name; save the files one by one." });
}

std::string savedUnderOneName(std::string_view files)
{
    return joined({ "Nothing saved: ", files, " would be saved under one name; save them one by one." });
}

std::string changedSinceLoaded(size_t count)
{
    // A fragment without a row of its own in the table. nothingSavedChanged() puts it straight
    // after the file names, changedFiles() after "has" or "have", so it must read well in both
    // places.
    return count == 1 ? "changed since it was loaded" : "changed since they were loaded";
}

std::string nothingSavedChanged(std::string_view files, size_t count)
{
    // `count` has to be the number of names in `files`, because three words depend on it. Two
    // files give "a, b changed since they were loaded, and the results are read from them; load
    // them again"; one gives "it was", "it" and "it".
    return joined({ "Nothing saved: ", files, " ", changedSinceLoaded(count), ", and the results are read from ",
        them(count), "; load ", them(count), " again and run the command again." });
}

std::string noFolderChosen()
{
    return "Nothing saved: no folder was chosen.";
}

std::string folderHasFolders(std::string_view folder, std::string_view names, size_t count)
{
    // `count` is the number of names, not of folders searched: one gives "has a folder named x",
    // two give "has folders named x, y".
    return joined({ "Nothing saved: the folder ", folder, " has ", (count == 1 ? "a folder" : "folders"), " named ",
        names, ", which a file cannot replace; choose another folder." });
}

std::string replaceInFolder(std::string_view folder, std::string_view files, size_t count)
{
    // A question for the user to answer; filesStayInFolder() has the words for when the files
    // there are left alone.
    return joined({ "The folder ", folder, " already has ", files, ". Replace ", them(count), " with the results?" });
}

std::string filesStayInFolder(std::string_view folder)
{
    return joined({ "Nothing saved: the files in the folder ", folder, " stay as they were." });
}

std::string failedFile(std::string_view file, std::string_view why)
{
    // The same layout as fileAndRole(), with the reason in place of the role, so failed files can
    // be joined into one list and passed on as the `files` of notSavedInFolder().
    return joined({ file, " (", why, ")" });
}

std::string savedInTheFolder(std::string_view every, std::string_view folder, std::string_view files)
{
    return joined({ "Saved ", every, " in the folder ", folder, ": ", files, "." });
}

std::string notSavedInFolder(std::string_view folder, std::string_view files, size_t count)
{
    // The text ends with a space on purpose, as patchedHeldBack() does, so that another sentence,
    // such as savedFiles() or noFileSaved(), can be added directly. Without it the two would run
    // together.
    return joined({ "Not saved in the folder ", folder, ": ", files, "; nothing of ", them(count),
        " was written, and any file there of the same name stays as it was. " });
}

std::string patchedHeldBack(std::string_view file)
{
    // "either" refers back to files already named as not saved, so this reads properly only after
    // a sentence such as notSavedInFolder().
    return joined({ "The patched firmware ", file, " was not saved either, as its backups were not. " });
}

std::string savedFiles(std::string_view files)
{
    return joined({ "Saved: ", files, "." });
}

std::string noFileSaved()
{
    return "No file was saved.";
}

std::string elsewhere(bool folder)
{
    // The end of a sentence, full stop included, made to complete archiveFailed(). With a folder
    // to offer it names both ways to save, otherwise only the files one by one.
    return folder ? "into a folder or one by one." : "one by one.";
}

std::string archiveFailed(std::string_view why, std::string_view elsewhere)
{
    // `elsewhere` is the parameter here and hides the function of the same name. Nothing is added
    // after it, since its text brings the full stop.
    return joined(
        { "Nothing saved: your browser could not write the ZIP archive (", why, "); save the files ", elsewhere });
}

std::string noArchiveFileChosen()
{
    return "Nothing saved: no file was chosen for the ZIP archive.";
}

std::string archiveCancelled()
{
    // Uses the constant that doing() compares with, not a copy of its text, so that a changed
    // value still finds the archive's wording.
    return joined({ cancelled(archiveWork), " Nothing was saved; the results stay here to save." });
}

std::string savedArchive(std::string_view every, std::string_view archive, std::string_view files)
{
    // For an archive handed to the browser as a download, whose place the page does not name;
    // savedArchiveAs() is for one whose place the user chose.
    return joined({ "Saved ", every, " in one ZIP archive, ", archive, ", which your browser saves where it saves",
        " downloads: ", files, "." });
}

std::string savedArchiveAs(std::string_view every, std::string_view archive, std::string_view files)
{
    return joined({ "Saved ", every, " in one ZIP archive, ", archive, ", where you chose: ", files, "." });
}

std::string saveAllWhere(bool folder)
{
    // The flag selects what is offered: without a folder to save into, only the archive is
    // mentioned, in step with elsewhere().
    return folder ? "Every file above at once: into a folder you choose, or as one ZIP archive."
                  : "Every file above at once, as one ZIP archive.";
}

std::string stylesCannotBeSaved(std::string_view error)
{
    // No full stop is added, so the line ends just as the error's own text does.
    // couldNotBeVerified() treats its error the same way.
    return joined({ "The styles of this file cannot be saved: ", error });
}

std::string saveStyleLabel(std::string_view slot, std::string_view style, std::string_view file)
{
    return joined({ "Save style of slot ", slot, ", ", style, ", as ", file });
}

std::string couldNotBeVerified(std::string_view error)
{
    return joined({ "It could not be verified: ", error });
}

std::string chooseBothFirst()
{
    return "Choose the patched file and its original first.";
}

std::string chooseBothFirstMessage()
{
    // The longer form of chooseBothFirst(): it also tells which file counts as the original.
    return "Choose the patched file and its original (the .Bak or the file before the patch) first.";
}

std::string couldNotVerify(std::string_view file)
{
    return joined({ "Could not verify ", file, "." });
}

std::string againstOriginal(std::string_view patched, std::string_view original)
{
    return joined({ patched, " against ", original });
}

std::string verified(std::string_view patched, std::string_view original, std::string_view brief)
{
    // A full stop follows `brief`, which therefore has to come without one. The middle part is
    // againstOriginal(), so both texts name the pair in the same order, the patched file first.
    return joined({ "Verified ", againstOriginal(patched, original), ": ", brief, "." });
}

std::string slotGroup(std::string_view slot)
{
    // The start of a heading that slotGroupStyle() and slotGroupReplaced() can extend: "Slot 2",
    // then ", A", then ", to be replaced by B".
    return joined({ "Slot ", slot });
}

std::string slotGroupStyle(std::string_view style)
{
    // Starts with its own comma and space, so a slot without a style simply leaves this part out.
    return joined({ ", ", style });
}

std::string slotGroupReplaced(std::string_view style)
{
    return joined({ ", to be replaced by ", style });
}

std::string slotLoadLoaded(std::string_view style, std::string_view slot, std::string_view file)
{
    // Takes the style before the slot, while saveStyleLabel() and slotFileRole() take the slot
    // first. All are string views, so the compiler would not notice a swap.
    return joined({ style, ": loaded into slot ", slot, " from ", file, "; load another SpColour file" });
}

std::string slotLoadEmpty(std::string_view slot)
{
    // Begins with the looked-up label for loading and adds the slot, which tells apart the
    // otherwise equal labels of several slots.
    return joined({ words::tr(texts::clickToLoad), ": a SpColour file for slot ", slot });
}

std::string cg15FileRole()
{
    return "CG15 file";
}

std::string slotFileRole(std::string_view slot, std::string_view style)
{
    return joined({ "Slot ", slot, ": ", style });
}

std::string multiFontRole(bool accepted)
{
    // The row names the flag "accepted", so the page gets both texts and picks one by that value.
    return accepted ? "MultiFont data (accepted)" : "MultiFont data (refused)";
}

std::string notTaken()
{
    return "not taken";
}

std::string changedFiles(std::string_view files, size_t count)
{
    // Has no full stop, because nothingMadeFrom() and nothingMade() put their own punctuation
    // after `changed`, where this text fits.
    return joined({ files, (count == 1 ? " has " : " have "), changedSinceLoaded(count),
        " (rewritten, cut short, moved or deleted)" });
}

std::string nothingMadeFrom(std::string_view changed, size_t count)
{
    // The count must be the one changedFiles() was given, or the two halves disagree. For one
    // file: "a.smg has changed since it was loaded (rewritten, cut short, moved or deleted).
    // Nothing was made from it; load it again."
    return joined({ changed, ". Nothing was made from ", them(count), "; load ", them(count), " again." });
}

std::string nothingMade(std::string_view changed, size_t count)
{
    // Says the same as nothingMadeFrom() with the outcome first, so `changed` stands in the middle
    // of the sentence here.
    return joined({ "Nothing made: ", changed, "; load ", them(count), " again." });
}

// ------------------------------------------------- how the page asks them
// Every sentence above, as the page asks for it (page_sentences.h): a new
// sentence is its function and its row here.
namespace
{

// A table and one loop over it: a function for each sentence, each asking
// it with its own placeholders, would be code the page's module carries for
// every sentence.
constexpr PageSentence sentences[] = {
    { "couldNotLoad", couldNotLoad, { "file" } },
    { "couldNotLoadIntoSlot", couldNotLoadIntoSlot, { "file", "slot" } },
    { "loadedCg15", loadedCg15, { "file", "firmware", "size" } },
    { "loadedIntoSlot", loadedIntoSlot, { "file", "slot", "style" } },
    { "multiFontAccepted", multiFontAccepted, { "file" } },
    { "multiFontRefused", multiFontRefused, { "file" } },
    { "cannotRead", cannotRead, { "file" } },
    { "archiveHasTooManyEntries", archiveHasTooManyEntries, { "file" } },
    { "archiveUnpacksTooMuch", archiveUnpacksTooMuch, { "file" } },
    { "archiveUnreadable", archiveUnreadable, { "file" } },
    { "archiveHoldsNone", archiveHoldsNone, { "file" } },
    { "zipArchiveType", zipArchiveType },
    { "cg15IsReset", cg15IsReset },
    { "everythingIsReset", everythingIsReset },
    { "slotIsReset", slotIsReset, { "slot" } },
    { "working", working },
    { "stillWorking", stillWorking },
    { "nothingToPatchYet", nothingToPatchYet },
    { "nothingForFpaYet", nothingForFpaYet },
    { "cancelledBeforeWriteBack", cancelledBeforeWriteBack },
    { "writtenToYourFiles", writtenToYourFiles },
    { "replacedBackupsInFolder", replacedBackupsInFolder, { "folder" } },
    { "replacedSaveBackups", replacedSaveBackups },
    { "writtenBackOverLoaded", writtenBackOverLoaded },
    { "savedInFolder", savedInFolder, { "folder" } },
    { "saveYourPatchedFirmware", saveYourPatchedFirmware },
    { "savePatchedNote", savePatchedNote },
    { "whatThePatchChanged", whatThePatchChanged },
    { "patchedWrittenBack", patchedWrittenBack, { "file", "size" } },
    { "patchedReadyToSave", patchedReadyToSave, { "file", "size" } },
    { "saveYourFpaScript", saveYourFpaScript },
    { "saveFpaNote", saveFpaNote },
    { "fpaReadyToSave", fpaReadyToSave, { "file", "size" } },
    { "fpaPatchLabel", fpaPatchLabel },
    { "loadCg15BeforeFpa", loadCg15BeforeFpa },
    { "fpaAgainst", fpaAgainst, { "script", "file" } },
    { "checkedFpaSuits", checkedFpaSuits, { "script", "file" } },
    { "checkedFpaDoesNotSuit", checkedFpaDoesNotSuit, { "script", "file" } },
    { "couldNotCheckFpa", couldNotCheckFpa, { "script" } },
    { "applyFpaButton", applyFpaButton },
    // The window's message, which takes its file name as a string.
    { "fpaCreatedWithUndo", [](std::string_view file) { return texts::fpaCreatedWithUndo(std::string(file)); },
        { "file" } },
    { "undoScriptRole", undoScriptRole },
    { "results", results },
    { "nothingToSaveYet", nothingToSaveYet },
    { "savedAsNote", savedAsNote, { "saveAs", "file" } },
    { "takingItsChecksums", takingItsChecksums },
    { "checksumsNotTaken", checksumsNotTaken },
    { "sumsLine", sumsLine, { "size", "crc32", "sha256" } },
    { "mainFileWritten", mainFileWritten, { "file", "role", "where" } },
    { "sideFileWritten", sideFileWritten, { "file", "role", "where" } },
    { "fileOffered", fileOffered, { "link", "role", "note" } },
    { "saveCaption", saveCaption, { "file" } },
    { "originalFirmware", originalFirmware, { "file", "sha256" } },
    { "copySha256", copySha256 },
    { "copySha256Of", copySha256Of, { "file" } },
    { "copiedSha256", copiedSha256, { "file" } },
    { "notCopiedSha256", notCopiedSha256, { "file" } },
    { "compareHeading", compareHeading },
    { "compareLabel", compareLabel },
    { "compareButton", compareButton },
    { "compareMatches", compareMatches, { "files" } },
    { "compareNothingShown", compareNothingShown },
    { "compareNotSha256", compareNotSha256 },
    { "fileAndRole", fileAndRole, { "file", "role" } },
    { "originalFirmwareRole", originalFirmwareRole },
    { "listSeparator", listSeparator },
    { "cannotBeSavedUnderName", cannotBeSavedUnderName, { "files" } },
    { "savedUnderOneName", savedUnderOneName, { "files" } },
    { "noFolderChosen", noFolderChosen },
    { "filesStayInFolder", filesStayInFolder, { "folder" } },
    { "failedFile", failedFile, { "file", "why" } },
    { "savedInTheFolder", savedInTheFolder, { "every", "folder", "files" } },
    { "patchedHeldBack", patchedHeldBack, { "file" } },
    { "savedFiles", savedFiles, { "files" } },
    { "noFileSaved", noFileSaved },
    { "archiveFailed", archiveFailed, { "why", "elsewhere" } },
    { "noArchiveFileChosen", noArchiveFileChosen },
    { "archiveCancelled", archiveCancelled },
    { "savedArchive", savedArchive, { "every", "archive", "files" } },
    { "savedArchiveAs", savedArchiveAs, { "every", "archive", "files" } },
    { "stylesCannotBeSaved", stylesCannotBeSaved, { "error" } },
    { "saveStyleLabel", saveStyleLabel, { "slot", "style", "file" } },
    { "couldNotBeVerified", couldNotBeVerified, { "error" } },
    { "chooseBothFirst", chooseBothFirst },
    { "chooseBothFirstMessage", chooseBothFirstMessage },
    { "couldNotVerify", couldNotVerify, { "file" } },
    { "againstOriginal", againstOriginal, { "patched", "original" } },
    { "verified", verified, { "patched", "original", "brief" } },
    { "slotGroup", slotGroup, { "slot" } },
    { "slotGroupStyle", slotGroupStyle, { "style" } },
    { "slotGroupReplaced", slotGroupReplaced, { "style" } },
    { "slotLoadLoaded", slotLoadLoaded, { "style", "slot", "file" } },
    { "slotLoadEmpty", slotLoadEmpty, { "slot" } },
    { "cg15FileRole", cg15FileRole },
    { "slotFileRole", slotFileRole, { "slot", "style" } },
    { "notTaken", notTaken },
    { "everyFile", everyFile, { "count" } },
    { "nothingSavedChanged", nothingSavedChanged, { "files" } },
    { "folderHasFolders", folderHasFolders, { "folder", "names" } },
    { "replaceInFolder", replaceInFolder, { "folder", "files" } },
    { "notSavedInFolder", notSavedInFolder, { "folder", "files" } },
    { "changedFiles", changedFiles, { "files" } },
    { "nothingMadeFrom", nothingMadeFrom, { "changed" } },
    { "nothingMade", nothingMade, { "changed" } },
    { "compareMatchesNone", compareMatchesNone, { "count" } },
    { "elsewhere", elsewhere, "folder" },
    { "saveAllWhere", saveAllWhere, "folder" },
    { "multiFontRole", multiFontRole, "accepted" },
    { "doing", doing, { "command" } },
    { "cancelled", cancelled, { "command" } },
    { "cancelledFilesKept", cancelledFilesKept, { "command" } },
    { "progress", progress, { "command", "done", "total" } },
};

} // namespace

std::span<const PageSentence> pageSentences()
{
    // The span refers to a constant array with static storage, so it stays valid for the whole run
    // and nothing is copied. The number of names in a row is checked while compiling, but not
    // their order: two swapped names would build and put each value in the other's place.
    return sentences;
}

} // namespace tw::commands::text
