// The core's commands for the page: JavaScript calls these through embind
// on files the worker has placed in the in-memory file system, and gets
// back plain objects (outcomes, the window's texts, the files written) to
// show, offer for download or write where the user allowed it.
#include "commands/commands.h"
#include "commands/error_words.h"
#include "commands/extract.h"
#include "commands/file_sums.h"
#include "commands/given_files.h"
#include "commands/names.h"
#include "commands/number_text.h"
#include "commands/offered_files.h"
#include "commands/page_text.h"
#include "commands/registry.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/request.h"
#include "commands/session.h"
#include "commands/verify.h"
#include "commands/write_back.h"
#include "texts/texts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <array>
#include <filesystem>
#include <tuple>
#include <vector>

namespace
{

using emscripten::val;
using namespace tw;

val object(std::initializer_list<std::pair<const char*, val>> fields)
{
    val o = val::object();
    for (const auto& [key, value] : fields)
        o.set(key, value);
    return o;
}

val text(const std::string& s)
{
    return val(s);
}

// A report the core shapes as JSON, as the same object in JavaScript.
val parsed(const commands::json::json& report)
{
    return val::global("JSON").call<val>(
        "parse", report.dump(-1, ' ', false, commands::json::json::error_handler_t::replace));
}

// Runs a command; an error it raises becomes { error: text }, the text the
// window's error display shows, worded by the commands' table. A failure of
// a command's step adds the file it concerns, as shown ("file"), and the one
// line that tells what happened to it ("detail"), which names the file where
// the window's text does not ("Stream read error").
val failureObject(const std::exception& error)
{
    const commands::ErrorWords words = commands::describe(error);
    if (words.from != commands::ErrorWords::From::Step)
        return object({ { "error", text(words.window.whole()) } });
    return object({ { "error", text(words.window.whole()) }, { "file", text(words.file.text) },
        { "detail", text(words.line()) } });
}

template <typename F> val reportingFailures(F command)
{
    try {
        return command();
    } catch (const std::exception& e) {
        return failureObject(e);
    }
}

val outcome(commands::Outcome o)
{
    return object({ { "outcome", text(commands::keyOf(o)) }, { "message", text(commands::messageOf(o)) } });
}

// How the core shows each character the page may be given to show (a
// browser's file name, a system's message), as a table the page applies:
// the character at index i is what code point i shows as. The rule of
// commands/names.h only ever marks code points below U+00A0.
std::string shownCharacters(commands::Lines lines)
{
    std::string table;
    for (unsigned code = 0; code < 0xA0; ++code) {
        const std::string character = code < 0x80
            ? std::string(1, char(code))
            : std::string { char(0xC0 | (code >> 6)), char(0x80 | (code & 0x3F)) };
        table += commands::shownText(character, lines);
    }
    return table;
}

val sharedTexts()
{
    return object({
        { "shownInLine", text(shownCharacters(commands::Lines::One)) },
        { "shownInText", text(shownCharacters(commands::Lines::Several)) },
        { "notCg15", text(texts::notCg15) },
        { "notSpColour", text(texts::notSpColour) },
        { "nothingToPatch", text(texts::nothingToPatch) },
        { "patched", text(texts::patched) },
        { "tempKept", text(texts::tempKept) },
        { "nothingForFpa", text(texts::nothingForFpa) },
        { "fpaCreated", text(texts::fpaCreated) },
        { "fileChanged", text(texts::fileChanged) },
        { "internalVersion", text(texts::internalVersion) },
        { "externalVersion", text(texts::externalVersion) },
        { "about", text(texts::aboutText(texts::internalVersion, texts::externalVersion)) },
        { "cg15NotLoaded", text(texts::cg15NotLoaded) },
        { "awaitingSpColour", text(texts::awaitingSpColour) },
        { "clickToLoad", text(texts::clickToLoad) },
        { "windowTitle", text(texts::windowTitle) },
        { "firmwareNameInFile", text(texts::firmwareNameInFile) },
        { "backup", text(texts::backup) },
        { "loadCg15File", text(texts::loadCg15File) },
        { "reset", text(texts::reset) },
        { "fullProgramReset", text(texts::fullProgramReset) },
        { "overwriteColourStyle", text(texts::overwriteColourStyle) },
        { "withColourStyle", text(texts::withColourStyle) },
        { "stringIdHeading", text(texts::stringIdHeading) },
        { "storeNames", text(texts::storeNames) },
        { "alsoMultiFont", text(texts::alsoMultiFont) },
        { "alsoBlankScreen", text(texts::alsoBlankScreen) },
        { "patchCg15File", text(texts::patchCg15File) },
        { "createFpaPatch", text(texts::createFpaPatch) },
        { "cg15FileType", text(texts::cg15FileType) },
        { "spColourFileType", text(texts::spColourFileType) },
    });
}

val shown(const std::string& bytes)
{
    return text(commands::latin1Name(bytes).text);
}

// What the user has loaded: the page's one session, as the window's.
commands::Session& session()
{
    static commands::Session loaded;
    return loaded;
}

// Load CG15 File into the session: what the window shows of it, or the
// outcome of a file that is not one.
// A load's answer; a refused one adds "refused", the status line that says
// why and what stays loaded.
template <typename F> val loadAnswer(const std::string& path, int slot, F load)
{
    const std::string name = commands::lastPartOf(commands::pathName(path).text);
    return reportingFailures([&] {
        try {
            val r = load();
            if (!r["message"].isUndefined())
                r.set("refused", text(commands::text::failedCheck(name, slot, session())));
            return r;
        } catch (const commands::Failure& f) {
            std::error_code error;
            const auto size = std::filesystem::file_size(path, error);
            val r = failureObject(f);
            r.set("refused", text(commands::text::refusedLoad(name, error ? -1 : int64_t(size), slot, f, session())));
            return r;
        }
    });
}

val loadCg15(const std::string& path)
{
    return loadAnswer(path, 0, [&] {
        const commands::Cg15Load load = session().loadCg15(path);
        if (load.outcome != commands::Outcome::Loaded)
            return outcome(load.outcome);
        const commands::Session& s = session();
        val names = val::array();
        val ids = val::array();
        for (int k = 1; k <= cg15::slotCount; ++k) {
            names.call<void>("push", shown(cg15::textOf(s.styleName(k))));
            ids.call<void>("push", text(s.stringId(k)));
        }
        return object({
            { "firmwareName", shown(cg15::textOf(s.firmwareName())) },
            { "styleNames", names },
            { "stringIds", ids },
            { "namesNotice", text(s.namesStored() ? texts::namesHeld : texts::namesDefault) },
        });
    });
}

// A slot's load command: the style name loaded, or the outcome of a file
// that is not a SpColour file (the slot is empty then).
val loadSlot(int k, const std::string& path)
{
    return loadAnswer(path, k, [&] {
        const commands::Outcome loaded = session().loadSlot(k, path);
        if (loaded != commands::Outcome::Loaded)
            return outcome(loaded);
        return object({ { "styleName", shown(session().slotStyleName(k)) } });
    });
}

// The resets: whether there was anything to reset.
bool resetCg15()
{
    return session().resetCg15();
}

bool resetSlot(int k)
{
    return session().resetSlot(k);
}

void resetAll()
{
    session().resetAll();
}

// The files the session holds as loaded, so that the page keeps those and
// no other: { cg15: path or "", slots: [six paths or ""] }.
val heldFiles()
{
    const commands::Session& s = session();
    val slots = val::array();
    for (int k = 1; k <= cg15::slotCount; ++k)
        slots.call<void>("push", text(s.slotLoaded(k) && s.slotStream(k) ? s.slotStream(k)->path() : ""));
    return object({ { "cg15", text(s.cg15Loaded() ? s.cg15FileName() : "") }, { "slots", slots } });
}

// The availability test on the page's memory folder, where the worker puts
// the MultiFont data file the user gave: the session holds it when usable.
bool multiFontAvailable()
{
    return session().findMultiFont();
}

// The page's boxes: { slots: [six { backup } or null], backup, storeNames,
// multiFont, blankScreen }.
commands::PatchOptions optionsOf(const val& r)
{
    commands::PatchOptions out;
    const val slots = r["slots"];
    for (size_t i = 0; i < size_t(cg15::slotCount); ++i) {
        const val s = slots[i];
        out.styleBackup[i] = !s.isNull() && !s.isUndefined() && s["backup"].as<bool>();
    }
    out.backupCg15 = r["backup"].as<bool>();
    out.storeNames = r["storeNames"].as<bool>();
    out.multiFont = r["multiFont"].as<bool>();
    out.blankScreen = r["blankScreen"].as<bool>();
    return out;
}

// The outcome with the files that stand, in the order to show them (the
// main file first): each with its role (as a key and in words), its own
// name, the name it is offered under and where it lies (its bytes reach
// JavaScript decoded as the file system decodes them, so the worker finds
// the file under that name).
val resultOf(const commands::Result& r)
{
    val files = val::array();
    for (const commands::OfferedFile& f : commands::offeredFiles(r.written)) {
        // A style backup holds the style the slot held at the last load.
        const std::string styleName = f.role == commands::FileRole::StyleBackup
            ? commands::latin1Name(cg15::textOf(session().styleName(f.slot))).text
            : "";
        files.call<void>("push",
            object({ { "kind", text(commands::keyOf(f.role)) },
                { "role", text(commands::text::roleWords(f.role, f.slot, styleName)) }, { "name", text(f.name) },
                { "saveAs", text(f.offeredName) }, { "path", text(f.path.bytes) }, { "slot", val(f.slot) } }));
    }
    val result = outcome(r.outcome);
    if (!r.written.empty())
        result.set("files", files);
    return result;
}

// What the page's last patch came to: whether its file may go back over the
// user's depends on it (see checkWriteBack).
commands::Outcome& lastPatch()
{
    static commands::Outcome outcome = commands::Outcome::NothingToPatch;
    return outcome;
}

// A verdict as the page shows it: the core's structured form, with the
// core's words for it in "shown".
val verdictOf(const commands::Verdict& v)
{
    commands::json::json out = commands::json::verdict(v);
    out["shown"] = commands::json::verdictSentences(commands::text::verdictSentences(v));
    return parsed(out);
}

// The patch, with the core's verdict on what it wrote against the bytes it
// loaded ({ error, ... } where that could not be made).
val patchCg15(const val& options)
{
    lastPatch() = commands::Outcome::NothingToPatch;
    return reportingFailures([&] {
        commands::PatchOptions o = optionsOf(options);
        o.verify = true;
        const commands::Result r = session().patch(o);
        lastPatch() = r.outcome;
        val result = resultOf(r);
        if (r.verdict)
            result.set("verdict", verdictOf(*r.verdict));
        else if (r.verifyFailure)
            result.set("verdict", failureObject(*r.verifyFailure));
        return result;
    });
}

// The style of each slot of the loaded CG15 file as a SpColour file, each
// slot its own even where two styles share a name, offered under the name
// every system keeps; nothing is written.
val styles()
{
    return reportingFailures([&] {
        val files = val::array();
        for (const commands::StyleFile& f : session().styles()) {
            const commands::Name name = commands::pathName(f.name);
            files.call<void>("push",
                object({ { "kind", text("style") }, { "slot", val(f.slot) }, { "styleName", text(f.styleName.text) },
                    { "name", text(commands::lastPartOf(name.text)) },
                    { "saveAs", text(commands::offeredNameOf(name)) },
                    { "bytes",
                        val::global("Uint8Array")
                            .new_(emscripten::typed_memory_view(f.bytes.size(), f.bytes.data())) } }));
        }
        return object({ { "files", files } });
    });
}

val createFpa(const val& options)
{
    return reportingFailures([&] { return resultOf(session().createFpa(optionsOf(options))); });
}

// "patch" or "fpa" -> the command's refusal as an outcome, or null when it
// can run on what is loaded.
val refusalBefore(const std::string& command)
{
    if (command == "fpa")
        return session().canCreateFpa() ? val::null() : outcome(commands::Outcome::NothingForFpa);
    return session().canPatch() ? val::null() : outcome(commands::Outcome::NothingToPatch);
}

// -------------------------------------------------- writing back in place
commands::FileStamp stampOf(const val& v)
{
    return { v["size"].as<double>(), v["lastModified"].as<double>() };
}

// { loaded, now } -> the refusal's text, or null while the file is as loaded.
val writeBackRefusal(const val& r)
{
    const char* refusal = commands::refusalToWriteBack(stampOf(r["loaded"]), stampOf(r["now"]));
    return refusal ? text(refusal) : val::null();
}

// { loaded, now } after the last patch -> { write, message,
// messageIfNotWritten }: the second message is the one the command ends
// with when the browser does not let the write happen.
val checkWriteBack(const val& r)
{
    const commands::WriteBackCheck check
        = commands::checkWriteBack(stampOf(r["loaded"]), stampOf(r["now"]), lastPatch());
    return object({ { "write", val(check.write) }, { "message", text(check.message) },
        { "messageIfNotWritten", text(commands::messageAfterWriteBack(false)) } });
}

// ------------------------------------------------------- the files given
// Whether the page reads a file of this size: "" or the refusal's text.
std::string sizeRefusal(const std::string& name, double size)
{
    return commands::sizeRefusal(name, uint64_t(size));
}

std::string sizeText(double size)
{
    return commands::text::byteCountText(int64_t(size), commands::text::ByteForm::Scaled);
}

std::string placedName(const std::string& name)
{
    return commands::placedName(name);
}

// { files: [{ name, folder }], target: "cg15" | 1..6 | null } -> { loads: [{ file, slot (0: the CG15 file), took,
// failed }], left: [reason, ...] }
val planDrop(const val& r)
{
    std::vector<commands::DroppedFile> files;
    const val given = r["files"];
    for (int i = 0; i < given["length"].as<int>(); ++i)
        files.push_back({ given[i]["name"].as<std::string>(), given[i]["folder"].as<bool>() });
    commands::DropTarget target;
    const val t = r["target"];
    if (t.isString())
        target.cg15 = t.as<std::string>() == "cg15";
    else if (t.isNumber())
        target.slot = t.as<int>();
    // The slots free for the drop are those the session holds no file in.
    std::array<bool, cg15::slotCount> slotLoaded {};
    for (size_t i = 0; i < slotLoaded.size(); ++i)
        slotLoaded[i] = session().slotLoaded(int(i) + 1);
    const commands::DropPlan plan = commands::planDrop(files, target, slotLoaded);
    val loads = val::array();
    for (const commands::DropLoad& l : plan.loads) {
        loads.call<void>("push",
            object({ { "file", val(int(l.file)) }, { "slot", val(l.slot) }, { "took", text(l.took) },
                { "failed", text(l.failed) } }));
    }
    val left = val::array();
    for (const std::string& reason : plan.left)
        left.call<void>("push", text(reason));
    return object({ { "loads", loads }, { "left", left } });
}

// ------------------------------------------------- identifying the bytes
// What the page shows of a file it took or made, so that the user can tell
// the bytes apart from any other: size, CRC-32 and SHA-256, summed in one
// pass over the file in the in-memory file system.
val fileSums(const std::string& path)
{
    return reportingFailures([&] {
        const commands::FileSums sums = commands::sumsOfFile(path);
        return object({ { "size", val(double(sums.size)) },
            { "sizeText", text(commands::text::byteCountText(int64_t(sums.size), commands::text::ByteForm::Length)) },
            { "crc32", text(sums.crc32) }, { "sha256", text(sums.sha256) } });
    });
}

// ------------------------------------------------------ the page's commands
// The commands the page asks of its worker, as the core sees them: each
// one's name and what it reads of the files, which its progress counts:
// "nothing" (too little to tell), "heldFile" (the file loaded into the slot
// asked, 0 the CG15 file), "loadedTwice" (the loaded CG15 file, and the
// file patched from it for the verdict), "givenPair" (the patched file and
// its original given) or "writtenFiles" (the files a command wrote).
struct PageCommand {
    const char* name;
    const char* reads;
};
constexpr std::array pageCommands {
    PageCommand { "ready", "nothing" },
    PageCommand { "loadCg15", "nothing" },
    PageCommand { "loadSlot", "nothing" },
    PageCommand { "resetCg15", "nothing" },
    PageCommand { "resetSlot", "nothing" },
    PageCommand { "reset", "nothing" },
    PageCommand { "multiFont", "nothing" },
    PageCommand { "multiFontSums", "nothing" },
    PageCommand { "sums", "heldFile" },
    PageCommand { "refusal", "nothing" },
    PageCommand { "patch", "loadedTwice" },
    PageCommand { "fpa", "nothing" },
    PageCommand { "writtenSums", "writtenFiles" },
    PageCommand { "styles", "nothing" },
    PageCommand { "verify", "givenPair" },
    PageCommand { "writeBackRefusal", "nothing" },
    PageCommand { "checkWriteBack", "nothing" },
    PageCommand { "sizeRefusal", "nothing" },
    PageCommand { "planDrop", "nothing" },
    PageCommand { "dropSummary", "nothing" },
};

val commandList()
{
    val list = val::array();
    for (const PageCommand& c : pageCommands)
        list.call<void>("push", object({ { "name", text(c.name) }, { "reads", text(c.reads) } }));
    return list;
}

// The sentences only the page says (commands/page_text.h), each asked with
// its values' names in braces, which the page fills in: a template, or
// for a sentence that depends on how many files or on a choice, {
// by: "count", one, other }, { by: NAME, true, false } or, for one that
// depends on the command, { by: "command", <each command>: ... }.
val pageTexts()
{
    namespace t = commands::text;
    using Plain = std::string (*)();
    static constexpr std::pair<const char*, Plain> plain[] = {
        { "couldNotLoad", [] { return t::couldNotLoad("{file}"); } },
        { "couldNotLoadIntoSlot", [] { return t::couldNotLoadIntoSlot("{file}", "{slot}"); } },
        { "loadedCg15", [] { return t::loadedCg15("{file}", "{firmware}", "{size}"); } },
        { "loadedIntoSlot", [] { return t::loadedIntoSlot("{file}", "{slot}", "{style}"); } },
        { "multiFontAccepted", [] { return t::multiFontAccepted("{file}"); } },
        { "multiFontRefused", [] { return t::multiFontRefused("{file}"); } },
        { "cannotRead", [] { return t::cannotRead("{file}"); } },
        { "cg15IsReset", [] { return t::cg15IsReset(); } },
        { "everythingIsReset", [] { return t::everythingIsReset(); } },
        { "slotIsReset", [] { return t::slotIsReset("{slot}"); } },
        { "progress", [] { return t::progress("{doing}", "{done}", "{total}"); } },
        { "working", [] { return t::working(); } },
        { "stillWorking", [] { return t::stillWorking(); } },
        { "nothingToPatchYet", [] { return t::nothingToPatchYet(); } },
        { "nothingForFpaYet", [] { return t::nothingForFpaYet(); } },
        { "cancelledBeforeWriteBack", [] { return t::cancelledBeforeWriteBack(); } },
        { "writtenToYourFiles", [] { return t::writtenToYourFiles(); } },
        { "replacedBackupsInFolder", [] { return t::replacedBackupsInFolder("{folder}"); } },
        { "replacedSaveBackups", [] { return t::replacedSaveBackups(); } },
        { "writtenBackOverLoaded", [] { return t::writtenBackOverLoaded(); } },
        { "savedInFolder", [] { return t::savedInFolder("{folder}"); } },
        { "saveYourPatchedFirmware", [] { return t::saveYourPatchedFirmware(); } },
        { "savePatchedNote", [] { return t::savePatchedNote(); } },
        { "whatThePatchChanged", [] { return t::whatThePatchChanged(); } },
        { "patchedWrittenBack", [] { return t::patchedWrittenBack("{file}", "{size}"); } },
        { "patchedReadyToSave", [] { return t::patchedReadyToSave("{file}", "{size}"); } },
        { "saveYourFpaScript", [] { return t::saveYourFpaScript(); } },
        { "saveFpaNote", [] { return t::saveFpaNote(); } },
        { "fpaReadyToSave", [] { return t::fpaReadyToSave("{file}", "{size}"); } },
        { "results", [] { return t::results(); } },
        { "nothingToSaveYet", [] { return t::nothingToSaveYet(); } },
        { "savedAsNote", [] { return t::savedAsNote("{saveAs}", "{file}"); } },
        { "takingItsChecksums", [] { return t::takingItsChecksums(); } },
        { "checksumsNotTaken", [] { return t::checksumsNotTaken(); } },
        { "sumsLine", [] { return t::sumsLine("{size}", "{crc32}", "{sha256}"); } },
        { "mainFileWritten", [] { return t::mainFileWritten("{file}", "{role}", "{where}"); } },
        { "sideFileWritten", [] { return t::sideFileWritten("{file}", "{role}", "{where}"); } },
        { "fileOffered", [] { return t::fileOffered("{link}", "{role}", "{note}"); } },
        { "saveCaption", [] { return t::saveCaption("{file}"); } },
        { "originalFirmware", [] { return t::originalFirmware("{file}", "{sha256}"); } },
        { "listSeparator", [] { return t::listSeparator(); } },
        { "cannotBeSavedUnderName", [] { return t::cannotBeSavedUnderName("{files}"); } },
        { "savedUnderOneName", [] { return t::savedUnderOneName("{files}"); } },
        { "noFolderChosen", [] { return t::noFolderChosen(); } },
        { "filesStayInFolder", [] { return t::filesStayInFolder("{folder}"); } },
        { "failedFile", [] { return t::failedFile("{file}", "{why}"); } },
        { "savedInTheFolder", [] { return t::savedInTheFolder("{every}", "{folder}", "{files}"); } },
        { "patchedHeldBack", [] { return t::patchedHeldBack("{file}"); } },
        { "savedFiles", [] { return t::savedFiles("{files}"); } },
        { "noFileSaved", [] { return t::noFileSaved(); } },
        { "archiveTooBig", [] { return t::archiveTooBig("{elsewhere}"); } },
        { "archiveFailed", [] { return t::archiveFailed("{elsewhere}"); } },
        { "savedArchive", [] { return t::savedArchive("{every}", "{archive}", "{files}"); } },
        { "stylesCannotBeSaved", [] { return t::stylesCannotBeSaved("{error}"); } },
        { "saveStyleLabel", [] { return t::saveStyleLabel("{slot}", "{style}", "{file}"); } },
        { "couldNotBeVerified", [] { return t::couldNotBeVerified("{error}"); } },
        { "chooseBothFirst", [] { return t::chooseBothFirst(); } },
        { "chooseBothFirstMessage", [] { return t::chooseBothFirstMessage(); } },
        { "couldNotVerify", [] { return t::couldNotVerify("{file}"); } },
        { "againstOriginal", [] { return t::againstOriginal("{patched}", "{original}"); } },
        { "verified", [] { return t::verified("{patched}", "{original}", "{brief}"); } },
        { "slotGroup", [] { return t::slotGroup("{slot}"); } },
        { "slotGroupStyle", [] { return t::slotGroupStyle("{style}"); } },
        { "slotGroupReplaced", [] { return t::slotGroupReplaced("{style}"); } },
        { "slotLoadLoaded", [] { return t::slotLoadLoaded("{style}", "{slot}", "{file}"); } },
        { "slotLoadEmpty", [] { return t::slotLoadEmpty("{slot}"); } },
        { "cg15FileRole", [] { return t::cg15FileRole(); } },
        { "slotFileRole", [] { return t::slotFileRole("{slot}", "{style}"); } },
        { "notTaken", [] { return t::notTaken(); } },
    };
    using Counted = std::string (*)(size_t);
    static constexpr std::pair<const char*, Counted> counted[] = {
        { "everyFile", [](size_t n) { return t::everyFile("{count}", n); } },
        { "nothingSavedChanged", [](size_t n) { return t::nothingSavedChanged("{files}", n); } },
        { "folderHasFolders", [](size_t n) { return t::folderHasFolders("{folder}", "{names}", n); } },
        { "replaceInFolder", [](size_t n) { return t::replaceInFolder("{folder}", "{files}", n); } },
        { "notSavedInFolder", [](size_t n) { return t::notSavedInFolder("{folder}", "{files}", n); } },
        { "changedFiles", [](size_t n) { return t::changedFiles("{files}", n); } },
        { "nothingMadeFrom", [](size_t n) { return t::nothingMadeFrom("{changed}", n); } },
        { "nothingMade", [](size_t n) { return t::nothingMade("{changed}", n); } },
    };
    using Chosen = std::string (*)(bool);
    static constexpr std::tuple<const char*, const char*, Chosen> chosen[] = {
        { "elsewhere", "folder", [](bool folder) { return t::elsewhere(folder); } },
        { "saveAllWhere", "folder", [](bool folder) { return t::saveAllWhere(folder); } },
        { "multiFontRole", "accepted", [](bool accepted) { return t::multiFontRole(accepted); } },
    };
    using OfCommand = std::string (*)(std::string_view);
    static constexpr std::pair<const char*, OfCommand> ofCommand[] = {
        { "doing", [](std::string_view c) { return t::doing(c); } },
        { "cancelled", [](std::string_view c) { return t::cancelled(c); } },
        { "cancelledFilesKept", [](std::string_view c) { return t::cancelledFilesKept(c); } },
    };
    val out = val::object();
    for (const auto& [key, sentence] : plain)
        out.set(key, text(sentence()));
    for (const auto& [key, sentence] : counted)
        out.set(key, object({ { "by", text("count") }, { "one", text(sentence(1)) }, { "other", text(sentence(2)) } }));
    for (const auto& [key, by, sentence] : chosen)
        out.set(
            key, object({ { "by", text(by) }, { "true", text(sentence(true)) }, { "false", text(sentence(false)) } }));
    for (const auto& [key, sentence] : ofCommand) {
        val byCommand = object({ { "by", text("command") }, { "other", text(sentence("")) } });
        for (const PageCommand& c : pageCommands)
            byCommand.set(c.name, text(sentence(c.name)));
        out.set(key, byCommand);
    }
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(tintwright)
{
    emscripten::function("commandList", &commandList);
    emscripten::function("pageTexts", &pageTexts);
    emscripten::function("texts", &sharedTexts);
    emscripten::function("loadCg15", &loadCg15);
    emscripten::function("loadSlot", &loadSlot);
    emscripten::function("resetCg15", &resetCg15);
    emscripten::function("resetSlot", &resetSlot);
    emscripten::function("resetAll", &resetAll);
    emscripten::function("heldFiles", &heldFiles);
    emscripten::function("multiFontAvailable", &multiFontAvailable);
    emscripten::function("patch", &patchCg15);
    emscripten::function("fpa", &createFpa);
    emscripten::function("styles", &styles);
    emscripten::function("fileSums", &fileSums);
    emscripten::function("refusalBefore", &refusalBefore);
    emscripten::function("writeBackRefusal", &writeBackRefusal);
    emscripten::function("checkWriteBack", &checkWriteBack);
    emscripten::function("sizeRefusal", &sizeRefusal);
    emscripten::function("sizeText", &sizeText);
    emscripten::function("placedName", &placedName);
    emscripten::function("planDrop", &planDrop);
}

// ------------------------------------------------ extract, verify, checksums
// Plain results for the page's "Save style" action and its verdict on a
// patched file; the same commands as the command line's extract and verify.

namespace
{

std::vector<int> intsOf(const val& array)
{
    std::vector<int> out;
    if (array.isUndefined() || array.isNull())
        return out;
    const int length = array["length"].as<int>();
    for (int i = 0; i < length; ++i)
        out.push_back(array[i].as<int>());
    return out;
}

std::vector<std::string> stringsOf(const val& array)
{
    std::vector<std::string> out;
    if (array.isUndefined() || array.isNull())
        return out;
    const int length = array["length"].as<int>();
    for (int i = 0; i < length; ++i)
        out.push_back(array[i].as<std::string>());
    return out;
}

// What the page says after a drop, from the files it took and left.
std::string dropSummary(const val& took, const val& left)
{
    return commands::dropSummary(stringsOf(took), stringsOf(left));
}

// { cg15, slots: [k, ...] (none: all six), folder, force } -> { files: [{
// slot, styleName, bodyCrc32, name, saveAs, path }], sameName: [{ slot,
// keptSlot }] }, saveAs being the name the file is offered under.
val extractStyles(const val& request)
{
    return reportingFailures([&] {
        commands::ExtractRequest r;
        r.cg15 = request["cg15"].as<std::string>();
        r.slots = intsOf(request["slots"]);
        if (!request["folder"].isUndefined())
            r.folder = request["folder"].as<std::string>();
        r.force = !request["force"].isUndefined() && request["force"].as<bool>();
        commands::Session fresh;
        commands::request::loadCg15File(fresh, r.cg15, InputFile::Hold::Reading);
        const commands::ExtractResult result = fresh.extract(r);
        val files = val::array();
        for (const commands::ExtractedFile& f : result.written) {
            files.call<void>("push",
                object({ { "slot", val(f.slot) }, { "styleName", text(f.styleName.text) },
                    { "bodyCrc32", text(f.bodyCrc32) }, { "name", text(commands::lastPartOf(f.name.text)) },
                    { "saveAs", text(commands::offeredNameOf(f.name)) }, { "path", text(f.name.bytes) } }));
        }
        val sameName = val::array();
        for (const commands::SameName& s : result.sameName)
            sameName.call<void>("push", object({ { "slot", val(s.slot) }, { "keptSlot", val(s.keptSlot) } }));
        return object({ { "files", files }, { "sameName", sameName } });
    });
}

// { patched, original, styles: [path, ...] } -> the verdict as the command
// line's JSON has it, with the page's sentences of it ("shown").
val verifyPatch(const val& request)
{
    return reportingFailures([&] {
        commands::VerifyRequest r;
        r.patched = request["patched"].as<std::string>();
        if (!request["original"].isUndefined() && !request["original"].isNull())
            r.original = request["original"].as<std::string>();
        r.styles = stringsOf(request["styles"]);
        return verdictOf(commands::verifyPatch(r));
    });
}

// The figures info shows: { sha256 } of any file, and for a CG15 file the
// CRC-32 of each style body as { sha256, bodyCrc32: [six] }.
val checksums(const std::string& path)
{
    return reportingFailures([&] {
        val out = object({ { "sha256", text(commands::sha256OfFile(path)) } });
        if (commands::kindOf(path) == commands::FileKind::Cg15) {
            const commands::Cg15File file = commands::requireCg15(path);
            val crcs = val::array();
            for (const std::string& crc : commands::bodyCrc32s(file))
                crcs.call<void>("push", crc.empty() ? val::null() : text(crc));
            out.set("bodyCrc32", crcs);
        }
        return out;
    });
}

} // namespace

EMSCRIPTEN_BINDINGS(tintwright_extract_verify)
{
    emscripten::function("extractStyles", &extractStyles);
    emscripten::function("verifyPatch", &verifyPatch);
    emscripten::function("checksums", &checksums);
    emscripten::function("dropSummary", &dropSummary);
}

// ------------------------------------------------- the registry's rows
// The commands as the core's rows have them, and one way to run any of
// them on the page's session, its report shaped as the core shapes it.

namespace
{

const char* needsKey(commands::Needs needs)
{
    switch (needs) {
    case commands::Needs::Nothing:
        return "nothing";
    case commands::Needs::Cg15File:
        return "cg15File";
    case commands::Needs::Session:
        return "session";
    }
    return "";
}

// [{ name, needs, summary }], in the rows' order.
val commandRows()
{
    val out = val::array();
    for (const commands::Row& row : commands::rows())
        out.call<void>("push",
            object({ { "name", text(std::string(row.name)) }, { "needs", text(needsKey(row.needs)) },
                { "summary", text(std::string(row.summary)) } }));
    return out;
}

const commands::Row& rowOf(const std::string& name)
{
    const commands::Row* row = commands::rowNamed(name);
    if (row == nullptr)
        throw Error("no command \"" + name + "\"");
    return *row;
}

// How many bytes the command reads on the page's session, for its progress.
double readsOf(const std::string& name, const std::string& request)
{
    return double(rowOf(name).reads(session(), commands::Json::parse(request)));
}

// `request` (JSON text) -> { tag: "done", report, words, failures: [{ line,
// error, file }] }, or a failure as every command's: { tag: "refused" (the
// command declined to run) or "error", error, file, detail }.
val run(const std::string& name, const std::string& request)
{
    val answer = reportingFailures([&] {
        commands::Report report;
        try {
            report = commands::run(rowOf(name), session(), commands::Json::parse(request));
        } catch (const commands::Failure& f) {
            // A command that declined to run, as against one whose step failed.
            val refused = failureObject(f);
            const bool declined = f.kind() == Error::Kind::Declined || f.hasReason();
            refused.set("tag", text(declined ? "refused" : "error"));
            return refused;
        }
        val failures = val::array();
        for (const commands::ToldFailure& f : report.failures)
            failures.call<void>("push",
                object({ { "line", text(f.line) }, { "error", text(f.words ? f.words->window.whole() : f.line) },
                    { "file", text(f.words ? f.words->file.text : "") } }));
        return object({ { "tag", text("done") }, { "report", parsed(report.document) }, { "text", text(report.text) },
            { "failures", failures } });
    });
    if (answer["tag"].isUndefined())
        answer.set("tag", text("error"));
    return answer;
}

} // namespace

EMSCRIPTEN_BINDINGS(tintwright_rows)
{
    emscripten::function("commandRows", &commandRows);
    emscripten::function("readsOf", &readsOf);
    emscripten::function("run", &run);
}
