#include "commands/page_sentences.h"

#include "commands/page_text.h"
#include "texts/texts.h"

namespace tw::commands::text
{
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

// A value's name as the page fills it in.
std::string placeholder(const char* name)
{
    return name ? std::string("{") + name + "}" : std::string();
}

} // namespace

std::string_view PageSentence::by() const
{
    switch (form_) {
    case Form::CountedOne:
    case Form::CountedTwo:
        return "count";
    case Form::Chosen:
        return names_[0];
    default:
        return names_[0] && std::string_view(names_[0]) == "command" ? "command" : "";
    }
}

std::string PageSentence::asked(size_t count, bool chosen, std::string_view command) const
{
    std::array<std::string, 3> values;
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = placeholder(names_[i]);
    if (by() == "command")
        values[0] = command;
    switch (form_) {
    case Form::Plain:
        return function_.plain();
    case Form::OfOne:
        return function_.ofOne(values[0]);
    case Form::OfTwo:
        return function_.ofTwo(values[0], values[1]);
    case Form::OfThree:
        return function_.ofThree(values[0], values[1], values[2]);
    case Form::CountedOne:
        return function_.countedOne(values[0], count);
    case Form::CountedTwo:
        return function_.countedTwo(values[0], values[1], count);
    case Form::Chosen:
        return function_.chosen(chosen);
    }
    return {};
}

std::span<const PageSentence> pageSentences()
{
    return sentences;
}

} // namespace tw::commands::text
