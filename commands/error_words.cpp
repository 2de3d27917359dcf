#include "commands/error_words.h"

#include "cg15/layout.h"
#include "commands/command_errors.h"
#include "commands/number_text.h"
#include "patch/fpa_reader.h"
#include "patch/patch_errors.h"
#include "patch/plan.h"
#include "texts/texts.h"

#include <cerrno>
#include <cstring>

namespace tw::commands
{
namespace
{

using Kind = Error::Kind;
using fpa::ScriptReason;
using patch::PatchReason;

WindowText plain(std::string text)
{
    return { std::move(text), std::nullopt, {} };
}

WindowText naming(const char* before, const std::string& path)
{
    return { before, path, texts::fileNameAfter };
}

std::string holderOf(const Error& error)
{
    return texts::commandNamed(error.values().text, long(error.values().at));
}

// A file or folder another Tintwright command holds: the window says so
// after the standard text, naming that command.
WindowText heldElsewhere(WindowText text, const Error& error)
{
    const char* why = nullptr;
    const auto reason = error.reason<FileReason>();
    if (reason == FileReason::BeingReplaced)
        why = texts::windowBeingReplaced;
    else if (reason == FileReason::FolderBusy)
        why = texts::windowFolderBusy;
    if (why != nullptr)
        text.after += std::string("\r\n\r\n") + why + holderOf(error) + "\r\n\r\n" + texts::windowTryAgain;
    // A kept patch the user was told to flash: what to do with it.
    if (error.reason<PatchReason>() == PatchReason::KeptTempStands)
        text.after += std::string("\r\n\r\n") + texts::windowKeptTempStands;
    return text;
}

// The window's text for a refusal, by the reason of the layer that raised
// it; the reasons told by the kind of their error have none of their own.
WindowText declinedText(FileReason reason)
{
    switch (reason) {
    case FileReason::FileChanged:
        return plain(texts::fileChanged);
    case FileReason::HeldByTintwright:
        return plain(texts::heldByTintwright);
    case FileReason::HeldByWriter:
        return plain(texts::fileInUse);
    case FileReason::BeingReplaced:
    case FileReason::FolderBusy:
        break;
    }
    return plain({});
}

// What the load reads that an edit would cover, in the window's words and
// in the command line's.
struct CoveredField {
    const char* window;
    const char* line;
};
CoveredField coveredField(PatchReason reason)
{
    switch (reason) {
    case PatchReason::EditCoversHeader:
        return { "Header", "header" };
    case PatchReason::EditCoversMarker:
        return { "DRM Marker", "DRM marker" };
    case PatchReason::EditCoversFirmwareName:
        return { "Firmware Name", "firmware name" };
    case PatchReason::LayoutBroken:
    case PatchReason::BackupNotWhole:
    case PatchReason::BackupChanged:
    case PatchReason::KeptTempStands:
        break;
    }
    return { "", "" };
}

// The edit's words from its key: "slot 3 style body", "MultiFont".
std::string editNamed(const Error::Values& v)
{
    std::string words = v.text;
    for (const patch::EditKind kind : { patch::EditKind::StyleBody, patch::EditKind::StyleTail,
             patch::EditKind::StyleName, patch::EditKind::MultiFont, patch::EditKind::BlankScreen }) {
        if (v.text == patch::keyOf(kind))
            words = patch::describe(kind);
    }
    return v.needed > 0 ? "slot " + std::to_string(v.needed) + " " + words : words;
}

WindowText declinedText(PatchReason reason, Step step)
{
    switch (reason) {
    case PatchReason::EditCoversHeader:
    case PatchReason::EditCoversMarker:
    case PatchReason::EditCoversFirmwareName:
        return plain(texts::editCoversLoaded(coveredField(reason).window, step == Step::Scripting));
    case PatchReason::LayoutBroken:
        // The file refused is the one the command reads: the script's CG15
        // file, the restore's backup.
        if (step == Step::Scripting)
            return plain(texts::scriptLayoutBroken);
        if (step == Step::Restoring)
            return plain(texts::backupLayoutBroken);
        return plain(texts::layoutBroken);
    case PatchReason::BackupNotWhole:
        return plain(texts::backupNotWhole);
    case PatchReason::BackupChanged:
        return plain(texts::backupChanged);
    case PatchReason::KeptTempStands:
        break; // told by its kind
    }
    return plain({});
}

WindowText declinedText(CommandReason reason)
{
    switch (reason) {
    case CommandReason::NotCg15:
        return plain(texts::notCg15);
    case CommandReason::NotSpColour:
        return plain(texts::notSpColour);
    case CommandReason::NotMultiFont:
    case CommandReason::Cg15TooShort:
    case CommandReason::SpColourTooShort:
    case CommandReason::MultiFontTooShort:
    case CommandReason::BackupIsTheFile:
    case CommandReason::NotWritable:
    case CommandReason::OutputIsTheCg15:
    case CommandReason::WouldReplace:
    case CommandReason::FolderUnreadable:
    case CommandReason::OriginalIsPatched:
        break;
    }
    return plain({});
}

WindowText declinedText(const Error& error, Step step)
{
    if (const auto reason = error.reason<FileReason>())
        return declinedText(*reason);
    if (const auto reason = error.reason<PatchReason>())
        return declinedText(*reason, step);
    if (const auto reason = error.reason<CommandReason>())
        return declinedText(*reason);
    if (const auto reason = error.reason<ScriptReason>())
        return plain(fpa::isMalformed(*reason) ? texts::notFpa : texts::fpaUnfit);
    return plain({});
}

std::string systemText(int errorNumber)
{
    return errorNumber == 0 ? std::string() : std::string(std::strerror(errorNumber));
}

// Why a file could not be opened for reading. The open itself succeeds on
// a device or a pipe, which the file layer then refuses with no number.
std::string openCause(int errorNumber)
{
    if (errorNumber == 0)
        return "not a regular file";
    return systemText(errorNumber);
}

// What a step writes, for "cannot write ...".
const char* writtenBy(Step step)
{
    switch (step) {
    case Step::Patching:
        return "the patched file or its backups";
    case Step::Scripting:
        return "the script";
    case Step::Extracting:
        return "the extracted style";
    case Step::Restoring:
        return "the restored file";
    case Step::AnyFile:
        return "the file";
    case Step::Reading:
    case Step::Verifying:
        break;
    }
    return "";
}

// What a refused layout means for the command: nothing of it is made.
const char* layoutConsequence(Step step)
{
    switch (step) {
    case Step::Patching:
        return "it cannot be patched";
    case Step::Scripting:
        return "no script is made for it";
    case Step::Restoring:
        return "nothing was restored";
    case Step::Verifying:
        return "no patch can have been made of it";
    case Step::Reading:
    case Step::Extracting:
    case Step::AnyFile:
        break;
    }
    return nullptr;
}

std::string tooShort(const char* what, const Error::Values& v)
{
    return std::string("too short for ") + what + ": " + std::to_string(v.at) + " bytes, " + std::to_string(v.needed)
        + " needed";
}

std::string notCg15(const Error::Values& v)
{
    std::string found;
    for (char b : v.text)
        found += ' ' + cg15::hex(uint8_t(b), 2);
    return "not a CG15 file: expected \"drm\" (64 72 6D) at offset " + std::to_string(v.at) + ", found" + found;
}

// The command line's parts of a failure by its kind.
void wordKind(const Failure& f, ErrorWords& w)
{
    const int number = f.errorNumber();
    switch (f.kind()) {
    case Kind::CannotOpen:
        w.happened = "cannot open";
        w.cause = openCause(number);
        return;
    case Kind::CannotCreate:
        w.happened = "cannot create";
        w.cause = systemText(number);
        return;
    case Kind::OutputIsInput:
        w.happened = "cannot create";
        w.cause = "it is one of the files this command reads";
        return;
    case Kind::EndsEarly:
        w.happened = "file ends too early";
        return;
    case Kind::ReadFailed:
        w.happened = "cannot read";
        w.cause = systemText(number);
        return;
    case Kind::WriteFailed:
        // Named after the step's file, with what the step writes: "fw.smg:
        // cannot write the patched file or its backups".
        w.file = f.stepFile();
        w.happened = std::string("cannot write ") + writtenBy(f.step());
        w.cause = systemText(number);
        return;
    case Kind::InvalidInteger:
        w.happened = "a table pointer cannot be read (" + w.window.whole() + ")";
        return;
    case Kind::Declined:
    case Kind::Other:
        break;
    }
}

// The command line's parts of a failure by its reason, for each layer's
// reasons; a refusal left without words of its own here is told by its
// window text.
void wordReason(FileReason reason, const Failure& f, ErrorWords& w)
{
    const bool restoring = f.step() == Step::Restoring;
    switch (reason) {
    case FileReason::FileChanged:
        if (restoring)
            w.happened = "it changed while it was being restored; nothing was restored";
        return;
    case FileReason::HeldByTintwright:
        if (restoring)
            w.happened = "another Tintwright window or command has it loaded; nothing was restored";
        return;
    case FileReason::HeldByWriter:
        if (restoring)
            w.happened = "another program holds it open for writing; nothing was restored";
        return;
    case FileReason::FolderBusy:
        w.happened = "cannot write into the folder";
        w.cause = texts::folderBusy + holderOf(f) + "; nothing was written";
        return;
    case FileReason::BeingReplaced:
        w.happened = "cannot open";
        w.cause = texts::beingReplaced + holderOf(f);
        if (restoring)
            w.cause += "; nothing was restored";
        return;
    }
}

void wordReason(PatchReason reason, const Failure& f, ErrorWords& w)
{
    switch (reason) {
    case PatchReason::EditCoversHeader:
    case PatchReason::EditCoversMarker:
    case PatchReason::EditCoversFirmwareName:
        if (const char* consequence = layoutConsequence(f.step()))
            w.happened = std::string("its ") + coveredField(reason).line + " at " + text::offsetText(f.values().at)
                + " lies where this patch writes the " + editNamed(f.values()) + "; " + consequence;
        return;
    case PatchReason::LayoutBroken:
        if (const char* consequence = layoutConsequence(f.step()))
            w.happened = std::string("its tables overlap or lie past its end; ") + consequence;
        return;
    case PatchReason::BackupNotWhole:
        w.happened = "not as long as " + f.stepFile().text;
        w.cause = "cut short or another file's backup; nothing was restored";
        return;
    case PatchReason::BackupChanged:
        w.happened = "it changed while it was being restored; nothing was restored";
        return;
    case PatchReason::KeptTempStands:
        w.happened = "cannot create";
        w.cause = texts::keptTempStands;
        return;
    }
}

void wordReason(CommandReason reason, const Failure& f, ErrorWords& w)
{
    const int number = f.errorNumber();
    switch (reason) {
    case CommandReason::NotCg15:
        w.happened = notCg15(f.values());
        return;
    case CommandReason::NotSpColour:
        w.happened = "not a SpColour file: no \"SCH\" signature at offsets 1, 3 and 5";
        return;
    case CommandReason::NotMultiFont:
        w.happened = std::string("not a MultiFont data file: ") + texts::noMultiFontSignature;
        return;
    case CommandReason::Cg15TooShort:
        w.happened = "not a CG15 file: no DRM marker: " + std::to_string(f.values().at) + " bytes, "
            + std::to_string(f.values().needed) + " needed to hold one";
        return;
    case CommandReason::SpColourTooShort:
        w.happened = tooShort("a SpColour file", f.values());
        return;
    case CommandReason::MultiFontTooShort:
        w.happened = tooShort("a MultiFont data file", f.values());
        return;
    case CommandReason::BackupIsTheFile:
        w.happened = "cannot restore";
        w.cause = "its backup " + pathName(f.values().text).text + " is the file itself";
        return;
    case CommandReason::NotWritable:
        w.happened = "cannot restore";
        w.cause = systemText(number);
        return;
    case CommandReason::OutputIsTheCg15:
        w.happened = "cannot create";
        w.cause = "it is the CG15 file the styles are read from";
        return;
    case CommandReason::WouldReplace:
        w.happened = "not replaced (give --force to replace it)";
        w.cause = systemText(number);
        return;
    case CommandReason::FolderUnreadable:
        w.happened = "cannot read the folder";
        w.cause = systemText(number);
        return;
    case CommandReason::OriginalIsPatched:
        w.happened = "cannot compare";
        w.cause = "the original is the patched file itself";
        return;
    }
}

// A byte of a script as the line shows it: itself where it prints, else
// its value.
std::string shownByte(const std::string& text)
{
    if (text.empty())
        return {};
    const auto b = uint8_t(text[0]);
    if (b == ' ')
        return "a space";
    if (b == '\t')
        return "a tab";
    if (b >= 0x21 && b < 0x7F)
        return "\"" + text.substr(0, 1) + "\"";
    return "byte " + cg15::hex(b, 2);
}

// What is wrong with a script, without where.
std::string scriptFault(ScriptReason reason, const Error::Values& v)
{
    const std::string line = "line " + std::to_string(v.at);
    switch (reason) {
    case ScriptReason::OddDigits:
        return "an odd number of hex digits";
    case ScriptReason::NotHex:
        return "not a hex digit: " + shownByte(v.text);
    case ScriptReason::PastOffsetLimit:
        return "it writes past offset 0x7FFFFFFF";
    case ScriptReason::OutsidePatchCode:
        return "a patch line outside [Patch_Code]";
    case ScriptReason::NoPatchCode:
        return "no [Patch_Code] section";
    case ScriptReason::NoPatchLines:
        return "no patch line in [Patch_Code]";
    case ScriptReason::SameByteTwice:
        return "it writes a byte that line " + v.text + " writes too";
    case ScriptReason::NoBytes:
        return "a patch line without bytes";
    case ScriptReason::NotUnderstood:
        return "neither a comment, a section, a key nor a patch line";
    case ScriptReason::KeyTwice:
        return v.text + "= is given twice";
    case ScriptReason::LinePastEnd:
        return line + " writes past the end of the CG15 file";
    case ScriptReason::CoversMarker:
        return line + " writes over the DRM marker or the firmware name";
    case ScriptReason::OutsideColourAreas:
        return line + " writes outside the style bodies, the MultiFont area and the Blank Screen byte";
    case ScriptReason::FirmwareMismatch:
        return v.at == 0 ? std::string("it names no firmware (no Firmware= line)")
                         : "it is made for another firmware: Firmware=" + v.text;
    case ScriptReason::NotForCg15:
        return v.at == 0 ? std::string("it names no target (no ApplyTo= line)")
                         : "it is not for a CG15 file: ApplyTo=" + v.text;
    }
    return {};
}

// "not an FPA script: line 18, column 7: not a hex digit: "G"" for a
// malformed script; what does not suit the CG15 file, and for a command
// that writes, that nothing was.
void wordReason(ScriptReason reason, const Failure& f, ErrorWords& w)
{
    const Error::Values& v = f.values();
    if (fpa::isMalformed(reason)) {
        w.happened = "not an FPA script";
        std::string where;
        if (reason == ScriptReason::NoPatchCode || reason == ScriptReason::NoPatchLines)
            where = "in its " + std::to_string(v.at) + " lines: ";
        else
            where = "line " + std::to_string(v.at) + ", column " + std::to_string(v.needed) + ": ";
        w.cause = where + scriptFault(reason, v);
    } else {
        w.happened = scriptFault(reason, v);
    }
    if (f.step() == Step::Patching || f.step() == Step::Scripting) {
        const bool forceable = !fpa::isMalformed(reason) && reason != ScriptReason::LinePastEnd;
        const char* nothing
            = forceable ? "nothing was written (--force applies it all the same)" : "nothing was written";
        w.cause = w.cause.empty() ? std::string(nothing) : w.cause + "; " + nothing;
    }
}

void wordReason(const Failure& f, ErrorWords& w)
{
    if (const auto fileReason = f.reason<FileReason>())
        wordReason(*fileReason, f, w);
    else if (const auto patchReason = f.reason<PatchReason>())
        wordReason(*patchReason, f, w);
    else if (const auto commandReason = f.reason<CommandReason>())
        wordReason(*commandReason, f, w);
    else if (const auto scriptReason = f.reason<ScriptReason>())
        wordReason(*scriptReason, f, w);
}

WindowText windowTextOf(const Error& error, Step step)
{
    // It opens: "Unable to open file" would send the user after the wrong
    // cause.
    if (error.reason<CommandReason>() == CommandReason::NotMultiFont)
        return { texts::notMultiFontBefore, error.path(), texts::notMultiFontAfter() };
    switch (error.kind()) {
    case Kind::CannotOpen:
        return heldElsewhere(naming(texts::unableToOpenBefore, error.path()), error);
    case Kind::CannotCreate:
    case Kind::OutputIsInput:
        return heldElsewhere(naming(texts::unableToCreateBefore, error.path()), error);
    case Kind::ReadFailed:
    case Kind::EndsEarly:
        return plain(texts::streamReadError);
    case Kind::WriteFailed:
        return plain(texts::streamWriteError);
    case Kind::InvalidInteger:
        return plain(texts::invalidInteger(error.values().text));
    case Kind::Declined:
        return declinedText(error, step);
    case Kind::Other:
        break;
    }
    return plain(error.values().text);
}

ErrorWords wordsOf(const Failure& f)
{
    ErrorWords w;
    w.window = windowTextOf(f, f.step());
    w.file = f.path().empty() ? f.stepFile() : pathName(f.path());
    if (f.hasReason())
        wordReason(f, w);
    else
        wordKind(f, w);
    // A failure without words of its own for the line says its window text.
    if (w.happened.empty())
        w.happened = oneLine(w.window.whole());
    return w;
}

} // namespace

std::string oneLine(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\r' || text[i] == '\n') {
            while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
                ++i;
            out += " - ";
        } else {
            out += text[i++];
        }
    }
    return out;
}

std::string WindowText::whole() const
{
    return file ? before + *file + after : before;
}

std::string ErrorWords::line() const
{
    if (!namesFile())
        return oneLine(window.whole());
    std::string out = file.text + ": " + happened;
    if (!cause.empty())
        out += ": " + cause;
    return out;
}

ErrorWords describe(const std::exception& error)
{
    const auto* core = dynamic_cast<const Error*>(&error);
    if (core == nullptr) {
        ErrorWords w;
        w.window = plain(error.what());
        w.happened = oneLine(error.what());
        return w;
    }
    // An error raised outside a step is told as any file's step would tell
    // it, by its own file.
    const auto* failure = dynamic_cast<const Failure*>(core);
    ErrorWords w = wordsOf(failure ? *failure : failureOf(*core, core->path(), Step::AnyFile));
    w.from = failure ? ErrorWords::From::Step : ErrorWords::From::Core;
    return w;
}

} // namespace tw::commands
