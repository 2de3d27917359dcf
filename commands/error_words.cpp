#include "commands/error_words.h"

#include "cg15/layout.h"
#include "commands/command_errors.h"
#include "commands/number_text.h"
#include "patch/fpa_reader.h"
#include "patch/patch_errors.h"
#include "patch/plan.h"
#include "texts/catalog.h"
#include "texts/texts.h"

#include <cerrno>
#include <clocale>
#include <cstring>

namespace tw::commands
{
namespace
{

using Kind = Error::Kind;
using fpa::ScriptReason;
using patch::PatchReason;
using words::fill;
using words::tr;
using words::trn;

WindowText plain(std::string text)
{
    return { std::move(text), std::nullopt, {} };
}

// The text of `pattern` with the file's name where its placeholder stands,
// the name kept apart.
WindowText naming(words::Text pattern, const std::string& path)
{
    const std::string text = tr(pattern);
    for (const std::string_view mark : { "%1$s", "%s" }) {
        if (const size_t at = text.find(mark); at != std::string::npos)
            return { fill(text.substr(0, at), {}), path, fill(text.substr(at + mark.size()), {}) };
    }
    return plain(fill(text, {})); // a translation that lost the name (msgfmt -c refuses one)
}

std::string holderOf(const Error& error)
{
    return texts::commandNamed(error.values().text, long(error.values().at));
}

// A file or folder another Tintwright command holds: the window says so
// after the standard text, naming that command.
WindowText heldElsewhere(WindowText text, const Error& error)
{
    const auto reason = error.reason<FileReason>();
    if (reason == FileReason::BeingReplaced)
        text.after += "\r\n\r\n" + fill(tr(texts::windowBeingReplaced), { holderOf(error) });
    else if (reason == FileReason::FolderBusy)
        text.after += "\r\n\r\n" + fill(tr(texts::windowFolderBusy), { holderOf(error) });
    // A kept patch the user was told to flash: what to do with it.
    if (error.reason<PatchReason>() == PatchReason::KeptTempStands)
        text.after += std::string("\r\n\r\n") + tr(texts::windowKeptTempStands);
    return text;
}

// The window's text for a refusal, by the reason of the layer that raised
// it; the reasons told by the kind of their error have none of their own.
WindowText declinedText(FileReason reason)
{
    switch (reason) {
    case FileReason::FileChanged:
        return plain(tr(texts::fileChanged));
    case FileReason::HeldByTintwright:
        return plain(tr(texts::heldByTintwright));
    case FileReason::HeldByWriter:
        return plain(tr(texts::fileInUse));
    case FileReason::BeingReplaced:
    case FileReason::FolderBusy:
        break;
    }
    return plain({});
}

// What the load reads that an edit would cover, as the window names it and
// in the command line's words.
struct CoveredField {
    texts::LoadedField window;
    words::Text line;
};
CoveredField coveredField(PatchReason reason)
{
    switch (reason) {
    case PatchReason::EditCoversHeader:
        // TRANSLATORS: a part of a CG15 file, in "its header at 0x10 lies where this patch writes ...".
        return { texts::LoadedField::Header, words::N_("header") };
    case PatchReason::EditCoversMarker:
        // TRANSLATORS: a part of a CG15 file, in "its DRM marker at 0x40 lies where this patch writes ...".
        return { texts::LoadedField::DrmMarker, words::N_("DRM marker") };
    case PatchReason::EditCoversFirmwareName:
    case PatchReason::LayoutBroken:
    case PatchReason::BackupNotWhole:
    case PatchReason::BackupChanged:
    case PatchReason::KeptTempStands:
    case PatchReason::ScriptChanged:
        break;
    }
    // TRANSLATORS: a part of a CG15 file, in "its firmware name at 0x44 lies where this patch writes ...".
    return { texts::LoadedField::FirmwareName, words::N_("firmware name") };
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
    // TRANSLATORS: %1$s is a slot's number, %2$s a part of its style ("style body").
    return v.needed > 0 ? fill(tr("slot %1$s %2$s"), { std::to_string(v.needed), words }) : words;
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
            return plain(tr(texts::scriptLayoutBroken));
        if (step == Step::Restoring)
            return plain(tr(texts::backupLayoutBroken));
        return plain(tr(texts::layoutBroken));
    case PatchReason::BackupNotWhole:
        return plain(tr(texts::backupNotWhole));
    case PatchReason::BackupChanged:
        return plain(tr(texts::backupChanged));
    case PatchReason::ScriptChanged:
        return plain(tr(texts::scriptChanged));
    case PatchReason::KeptTempStands:
        break; // told by its kind
    }
    return plain({});
}

WindowText declinedText(CommandReason reason)
{
    switch (reason) {
    case CommandReason::NotCg15:
        return plain(tr(texts::notCg15));
    case CommandReason::NotSpColour:
        return plain(tr(texts::notSpColour));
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
        return plain(tr(fpa::isMalformed(*reason) ? texts::notFpa : texts::fpaUnfit));
    return plain({});
}

// Why a file could not be opened for reading. The open itself succeeds on
// a device or a pipe, which the file layer then refuses with no number.
std::string openCause(int errorNumber)
{
    if (errorNumber == 0)
        return tr("not a regular file");
    return systemText(errorNumber);
}

// What happened when a step's write failed, by what the step writes.
const char* cannotWrite(Step step)
{
    switch (step) {
    case Step::Patching:
        return tr("cannot write the patched file or its backups");
    case Step::Scripting:
        return tr("cannot write the script");
    case Step::Extracting:
        return tr("cannot write the extracted style");
    case Step::Restoring:
        return tr("cannot write the restored file");
    case Step::AnyFile:
        return tr("cannot write the file");
    case Step::Reading:
    case Step::Verifying:
        break;
    }
    // TRANSLATORS: a write that failed in a step that writes nothing of its own, which does not happen.
    return tr("cannot write ");
}

// What a refused layout means for the command: nothing of it is made.
const char* layoutConsequence(Step step)
{
    switch (step) {
    case Step::Patching:
        return tr("it cannot be patched");
    case Step::Scripting:
        return tr("no script is made for it");
    case Step::Restoring:
        return tr("nothing was restored");
    case Step::Verifying:
        return tr("no patch can have been made of it");
    case Step::Reading:
    case Step::Extracting:
    case Step::AnyFile:
        break;
    }
    return nullptr;
}

// A file shorter than its kind's length: `pattern`'s forms of its length
// (`v.at`) and of the length needed.
std::string tooShort(const char* pattern, const Error::Values& v)
{
    return fill(pattern, { std::to_string(v.at), std::to_string(v.needed) });
}

std::string notCg15(const Error::Values& v)
{
    std::string found;
    for (char b : v.text)
        found += ' ' + cg15::hex(uint8_t(b), 2);
    return fill(
        // TRANSLATORS: %1$s is an offset, %2$s the bytes found there, each with its space first (" 41 42 43").
        tr("not a CG15 file: expected \"drm\" (64 72 6D) at offset %1$s, found%2$s"), { std::to_string(v.at), found });
}

// The command line's parts of a failure by its kind.
void wordKind(const Failure& f, ErrorWords& w)
{
    const int number = f.errorNumber();
    switch (f.kind()) {
    case Kind::CannotOpen:
        w.happened = tr("cannot open");
        w.cause = openCause(number);
        return;
    case Kind::CannotCreate:
        w.happened = tr("cannot create");
        w.cause = systemText(number);
        return;
    case Kind::OutputIsInput:
        w.happened = tr("cannot create");
        w.cause = tr("it is one of the files this command reads");
        return;
    case Kind::EndsEarly:
        w.happened = tr("file ends too early");
        return;
    case Kind::ReadFailed:
        w.happened = tr("cannot read");
        w.cause = systemText(number);
        return;
    case Kind::WriteFailed:
        // Named after the step's file, with what the step writes: "fw.smg:
        // cannot write the patched file or its backups".
        w.file = f.stepFile();
        w.happened = cannotWrite(f.step());
        w.cause = systemText(number);
        return;
    case Kind::InvalidInteger:
        // TRANSLATORS: %s is the window's text of the error ("\"12X\" is an invalid integer").
        w.happened = fill(tr("a table pointer cannot be read (%s)"), { w.window.whole() });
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
            w.happened = tr("it changed while it was being restored; nothing was restored");
        return;
    case FileReason::HeldByTintwright:
        if (restoring)
            w.happened = tr("another Tintwright window or command has it loaded; nothing was restored");
        return;
    case FileReason::HeldByWriter:
        if (restoring)
            w.happened = tr("another program holds it open for writing; nothing was restored");
        return;
    case FileReason::FolderBusy:
        w.happened = tr("cannot write into the folder");
        w.cause = fill(tr(texts::folderBusy), { holderOf(f) });
        return;
    case FileReason::BeingReplaced:
        w.happened = tr("cannot open");
        w.cause = fill(tr(restoring ? texts::beingReplacedNothingRestored : texts::beingReplaced), { holderOf(f) });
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
            // TRANSLATORS: %1$s is a part of the file ("header"), %2$s its offset, %3$s a part of the patch
            // ("slot 3 style body"), %4$s what that means for the command ("it cannot be patched").
            w.happened = fill(tr("its %1$s at %2$s lies where this patch writes the %3$s; %4$s"),
                { tr(coveredField(reason).line), text::offsetText(f.values().at), editNamed(f.values()), consequence });
        return;
    case PatchReason::LayoutBroken:
        if (const char* consequence = layoutConsequence(f.step()))
            // TRANSLATORS: %s is what that means for the command ("it cannot be patched").
            w.happened = fill(tr("its tables overlap or lie past its end; %s"), { consequence });
        return;
    case PatchReason::BackupNotWhole:
        // TRANSLATORS: %s is the CG15 file's name.
        w.happened = fill(tr("not as long as %s"), { f.stepFile().text });
        w.cause = tr("cut short or another file's backup; nothing was restored");
        return;
    case PatchReason::BackupChanged:
        w.happened = tr("it changed while it was being restored; nothing was restored");
        return;
    case PatchReason::KeptTempStands:
        w.happened = tr("cannot create");
        w.cause = tr(texts::keptTempStands);
        return;
    case PatchReason::ScriptChanged:
        return; // told by its window text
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
        // TRANSLATORS: SCH is the file's own three letters.
        w.happened = tr("not a SpColour file: no \"SCH\" signature at offsets 1, 3 and 5");
        return;
    case CommandReason::NotMultiFont:
        w.happened = tr(texts::notMultiFontLine);
        return;
    case CommandReason::Cg15TooShort:
        w.happened = tooShort(
            // TRANSLATORS: %1$s is the file's length in bytes, %2$s the length a DRM marker needs; English keeps one
            // form.
            trn("not a CG15 file: no DRM marker: %1$s bytes, %2$s needed to hold one",
                "not a CG15 file: no DRM marker: %1$s bytes, %2$s needed to hold one", uint64_t(f.values().at)),
            f.values());
        return;
    case CommandReason::SpColourTooShort:
        // TRANSLATORS: %1$s is the file's length in bytes, %2$s the length a SpColour file has; English keeps one
        // form.
        w.happened = tooShort(trn("too short for a SpColour file: %1$s bytes, %2$s needed",
                                  "too short for a SpColour file: %1$s bytes, %2$s needed", uint64_t(f.values().at)),
            f.values());
        return;
    case CommandReason::MultiFontTooShort:
        w.happened
            // TRANSLATORS: %1$s is the file's length in bytes, %2$s the length a MultiFont data file has; English keeps
            // one form.
            = tooShort(trn("too short for a MultiFont data file: %1$s bytes, %2$s needed",
                           "too short for a MultiFont data file: %1$s bytes, %2$s needed", uint64_t(f.values().at)),
                f.values());
        return;
    case CommandReason::BackupIsTheFile:
        w.happened = tr("cannot restore");
        // TRANSLATORS: %s is the backup's file name.
        w.cause = fill(tr("its backup %s is the file itself"), { pathName(f.values().text).text });
        return;
    case CommandReason::NotWritable:
        w.happened = tr("cannot restore");
        w.cause = systemText(number);
        return;
    case CommandReason::OutputIsTheCg15:
        w.happened = tr("cannot create");
        w.cause = tr("it is the CG15 file the styles are read from");
        return;
    case CommandReason::WouldReplace:
        w.happened = tr("not replaced (give --force to replace it)");
        w.cause = systemText(number);
        return;
    case CommandReason::FolderUnreadable:
        w.happened = tr("cannot read the folder");
        w.cause = systemText(number);
        return;
    case CommandReason::OriginalIsPatched:
        w.happened = tr("cannot compare");
        w.cause = tr("the original is the patched file itself");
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
        return tr("a space");
    if (b == '\t')
        return tr("a tab");
    if (b >= 0x21 && b < 0x7F)
        return "\"" + text.substr(0, 1) + "\"";
    // TRANSLATORS: %s is a byte's value in hexadecimal ("7F").
    return fill(tr("byte %s"), { cg15::hex(b, 2) });
}

// What is wrong with a script, without where.
std::string scriptFault(ScriptReason reason, const Error::Values& v)
{
    const std::string line = std::to_string(v.at);
    switch (reason) {
    case ScriptReason::OddDigits:
        return tr("an odd number of hex digits");
    case ScriptReason::NotHex:
        // TRANSLATORS: %s is the character found ("\"G\"", "a space", "byte 7F").
        return fill(tr("not a hex digit: %s"), { shownByte(v.text) });
    case ScriptReason::PastOffsetLimit:
        return tr("it writes past offset 0x7FFFFFFF");
    case ScriptReason::OutsidePatchCode:
        return tr("a patch line outside [Patch_Code]");
    case ScriptReason::NoPatchCode:
        return tr("no [Patch_Code] section");
    case ScriptReason::NoPatchLines:
        return tr("no patch line in [Patch_Code]");
    case ScriptReason::SameByteTwice:
        // TRANSLATORS: %s is a line's number.
        return fill(tr("it writes a byte that line %s writes too"), { v.text });
    case ScriptReason::NoBytes:
        return tr("a patch line without bytes");
    case ScriptReason::NotUnderstood:
        return tr("neither a comment, a section, a key nor a patch line");
    case ScriptReason::KeyTwice:
        // TRANSLATORS: %s is a key of the script ("Firmware"), as the script spells it.
        return fill(tr("%s= is given twice"), { v.text });
    case ScriptReason::LinePastEnd:
        // TRANSLATORS: %s is a line's number.
        return fill(tr("line %s writes past the end of the CG15 file"), { line });
    case ScriptReason::CoversMarker:
        // TRANSLATORS: %s is a line's number.
        return fill(tr("line %s writes over the DRM marker or the firmware name"), { line });
    case ScriptReason::OutsideColourAreas:
        return fill(
            // TRANSLATORS: %s is a line's number.
            tr("line %s writes outside the style bodies, the MultiFont area and the Blank Screen byte"), { line });
    case ScriptReason::FirmwareMismatch:
        if (v.at == 0)
            return tr("it names no firmware (no Firmware= line)");
        // TRANSLATORS: %s is the firmware the script names, as it spells it.
        return fill(tr("it is made for another firmware: Firmware=%s"), { v.text });
    case ScriptReason::NotForCg15:
        if (v.at == 0)
            return tr("it names no target (no ApplyTo= line)");
        // TRANSLATORS: %s is the target the script names, as it spells it.
        return fill(tr("it is not for a CG15 file: ApplyTo=%s"), { v.text });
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
        w.happened = tr("not an FPA script");
        if (reason == ScriptReason::NoPatchCode || reason == ScriptReason::NoPatchLines)
            // TRANSLATORS: %1$s is the script's count of lines, %2$s what it lacks ("no [Patch_Code] section");
            // English keeps one form.
            w.cause = fill(trn("in its %1$s lines: %2$s", "in its %1$s lines: %2$s", uint64_t(v.at)),
                { std::to_string(v.at), scriptFault(reason, v) });
        else
            // TRANSLATORS: %1$s is a line's number, %2$s a column's, %3$s what is wrong there.
            w.cause = fill(tr("line %1$s, column %2$s: %3$s"),
                { std::to_string(v.at), std::to_string(v.needed), scriptFault(reason, v) });
    } else {
        w.happened = scriptFault(reason, v);
    }
    if (f.step() == Step::Patching || f.step() == Step::Scripting) {
        const bool forceable = !fpa::isMalformed(reason) && reason != ScriptReason::LinePastEnd;
        const char* nothing
            = forceable ? tr("nothing was written (--force applies it all the same)") : tr("nothing was written");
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
        return naming(texts::notMultiFont, error.path());
    switch (error.kind()) {
    case Kind::CannotOpen:
        return heldElsewhere(naming(texts::unableToOpen, error.path()), error);
    case Kind::CannotCreate:
    case Kind::OutputIsInput:
        return heldElsewhere(naming(texts::unableToCreate, error.path()), error);
    case Kind::ReadFailed:
    case Kind::EndsEarly:
        return plain(tr(texts::streamReadError));
    case Kind::WriteFailed:
        return plain(tr(texts::streamWriteError));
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

std::string systemText(int errorNumber)
{
    if (errorNumber == 0)
        return {};
#ifdef __EMSCRIPTEN__
    // The page's C library has the C locale's words alone.
    return std::strerror(errorNumber);
#else
    if (!words::plainEnglish())
        return std::strerror(errorNumber);
    // The C locale's words, whatever the message locale is.
    static const locale_t plainLocale = newlocale(LC_ALL_MASK, "C", locale_t {});
    return plainLocale != locale_t {} ? strerror_l(errorNumber, plainLocale) : std::strerror(errorNumber);
#endif
}

const ErrorWords& ErrorWords::inEnglish() const
{
    return english ? *english : *this;
}

namespace
{

ErrorWords describedHere(const std::exception& error)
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

} // namespace

ErrorWords describe(const std::exception& error)
{
    ErrorWords w = describedHere(error);
    if (!words::plainEnglish()) {
        const words::PlainEnglish plain;
        w.english = std::make_shared<const ErrorWords>(describedHere(error));
    }
    return w;
}

} // namespace tw::commands
