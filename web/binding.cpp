// The core's commands for the page: JavaScript calls these through embind
// on files the worker has placed in the in-memory file system, and gets
// back plain objects (outcomes, the window's texts, the files written) to
// show, offer for download or write where the user allowed it.
#include "checksum/checksum.h"
#include "commands/commands.h"
#include "commands/error_words.h"
#include "commands/extract.h"
#include "commands/file_sums.h"
#include "commands/given_files.h"
#include "commands/names.h"
#include "commands/number_text.h"
#include "commands/offered_files.h"
#include "commands/page_sentences.h"
#include "commands/page_text.h"
#include "commands/registry.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/session.h"
#include "commands/write_back.h"
#include "fileio/paths.h"
#include "texts/catalog.h"
#include "texts/texts.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <span>
#include <string>
#include <string_view>
#include <utility>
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

// A report the core shapes as JSON, as the same object in JavaScript: what
// JSON.parse would make of the command line's text of it, built value by
// value, so that the module carries no JSON writer. The values agree: a
// number is the double its digits would parse to, one that is not finite is
// null, as the writer writes it, and in a text each run of bytes that is not
// UTF-8 becomes one U+FFFD, as the writer's replacement makes it, here by
// the glue's TextDecoder.
val parsed(const commands::Json& v)
{
    using Kind = commands::Json::value_t;
    switch (v.type()) {
    case Kind::object: {
        val out = val::object();
        for (auto member = v.begin(); member != v.end(); ++member)
            out.set(member.key(), parsed(member.value()));
        return out;
    }
    case Kind::array: {
        val out = val::array();
        for (const commands::Json& element : v)
            out.call<void>("push", parsed(element));
        return out;
    }
    case Kind::string:
        return val(v.get_ref<const std::string&>());
    case Kind::boolean:
        return val(v.get<bool>());
    case Kind::number_integer:
        return val(double(v.get<int64_t>()));
    case Kind::number_unsigned:
        return val(double(v.get<uint64_t>()));
    case Kind::number_float: {
        const double number = v.get<double>();
        return std::isfinite(number) ? val(number) : val::null();
    }
    default:
        return val::null(); // null, and the kinds no report holds
    }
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
    // A table and one loop: a field each, built one by one, would be code
    // the module carries for every text.
    const std::string about = texts::aboutText(words::tr(texts::internalVersion), words::tr(texts::externalVersion));
    const std::pair<const char*, std::string_view> fields[] = {
        { "notCg15", words::tr(texts::notCg15) },
        { "notSpColour", words::tr(texts::notSpColour) },
        { "nothingToPatch", words::tr(texts::nothingToPatch) },
        { "patched", words::tr(texts::patched) },
        { "tempKept", words::tr(texts::tempKept) },
        { "nothingForFpa", words::tr(texts::nothingForFpa) },
        { "fpaCreated", words::tr(texts::fpaCreated) },
        { "fileChanged", words::tr(texts::fileChanged) },
        { "internalVersion", words::tr(texts::internalVersion) },
        { "externalVersion", words::tr(texts::externalVersion) },
        { "about", about },
        { "cg15NotLoaded", words::tr(texts::cg15NotLoaded) },
        { "awaitingSpColour", words::tr(texts::awaitingSpColour) },
        { "clickToLoad", words::tr(texts::clickToLoad) },
        { "windowTitle", words::tr(texts::windowTitle) },
        { "firmwareNameInFile", words::tr(texts::firmwareNameInFile) },
        { "backup", words::tr(texts::backup) },
        { "loadCg15File", words::tr(texts::loadCg15File) },
        { "reset", words::tr(texts::reset) },
        { "fullProgramReset", words::tr(texts::fullProgramReset) },
        { "overwriteColourStyle", words::tr(texts::overwriteColourStyle) },
        { "withColourStyle", words::tr(texts::withColourStyle) },
        { "stringIdHeading", words::tr(texts::stringIdHeading) },
        { "storeNames", words::tr(texts::storeNames) },
        { "alsoMultiFont", words::tr(texts::alsoMultiFont) },
        { "alsoBlankScreen", words::tr(texts::alsoBlankScreen) },
        { "patchCg15File", words::tr(texts::patchCg15File) },
        { "createFpaPatch", words::tr(texts::createFpaPatch) },
        { "createFpaPatchWithUndo", words::tr(texts::createFpaPatchWithUndo) },
        { "notFpa", words::tr(texts::notFpa) },
        { "fpaUnfit", words::tr(texts::fpaUnfit) },
        { "nothingToCheckFpa", words::tr(texts::nothingToCheckFpa) },
        { "fpaSuits", words::tr(texts::fpaSuits) },
        { "fpaDoesNotSuit", words::tr(texts::fpaDoesNotSuit) },
        { "cg15FileType", words::tr(texts::cg15FileType) },
        { "spColourFileType", words::tr(texts::spColourFileType) },
    };
    val out = object({
        { "shownInLine", text(shownCharacters(commands::Lines::One)) },
        { "shownInText", text(shownCharacters(commands::Lines::Several)) },
    });
    for (const auto& [key, value] : fields)
        out.set(key, text(std::string(value)));
    return out;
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
            const auto size = tw::regularFileSize(path);
            val r = failureObject(f);
            r.set("refused", text(commands::text::refusedLoad(name, size ? int64_t(*size) : -1, slot, f, session())));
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
            { "namesNotice", text(words::tr(s.namesStored() ? texts::namesHeld : texts::namesDefault)) },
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

// What the page's last patch came to: whether its file may go back over the
// user's depends on it (see checkWriteBack).
commands::Outcome& lastPatch()
{
    static commands::Outcome outcome = commands::Outcome::NothingToPatch;
    return outcome;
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

// How much of a ZIP archive given the page reads: its entries, the bytes
// of each entry it unpacks, and of all of them.
val archiveBounds()
{
    return object({ { "entries", val(double(commands::mostArchiveEntries)) },
        { "entrySize", val(double(commands::largestGivenFile)) },
        { "totalSize", val(double(commands::largestArchiveUnpacked)) } });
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
val sumsObject(const commands::FileSums& sums)
{
    return object({ { "size", val(double(sums.size)) },
        { "sizeText", text(commands::text::byteCountText(int64_t(sums.size), commands::text::ByteForm::Length)) },
        { "crc32", text(sums.crc32) }, { "sha256", text(sums.sha256) } });
}

val fileSums(const std::string& path)
{
    return reportingFailures([&] { return sumsObject(commands::sumsOfFile(path)); });
}

// The same figures of bytes the page reads itself, a piece at a time, so
// that it reads the next piece while the module sums the last: one file's
// at a time, from piecesStart() to piecesSums(), each piece written into
// piecesRoom(length) and then summed by piecesAdd(length). (Functions, not
// a class: embind's classes would add their glue to the page's start.)
struct PieceSums {
    std::vector<uint8_t> buffer;
    checksum::Crc32 crc;
    checksum::Sha256 sha;
    int64_t size = 0;
};

PieceSums& pieceSums()
{
    static PieceSums sums;
    return sums;
}

void piecesStart()
{
    pieceSums() = PieceSums();
}

val piecesRoom(size_t length)
{
    std::vector<uint8_t>& buffer = pieceSums().buffer;
    buffer.resize(length);
    return val(emscripten::typed_memory_view(buffer.size(), buffer.data()));
}

void piecesAdd(size_t length)
{
    PieceSums& sums = pieceSums();
    const auto piece = std::span<const uint8_t>(sums.buffer).first(std::min(length, sums.buffer.size()));
    sums.crc.add(piece);
    sums.sha.add(piece);
    sums.size += int64_t(piece.size());
}

val piecesSums()
{
    PieceSums& sums = pieceSums();
    const val figures = sumsObject({ sums.size, sums.crc.hex(), sums.sha.hex() });
    sums = PieceSums();
    return figures;
}

// The sentences only the page says (commands/page_sentences.h), each asked
// with its values' names in braces, which the page fills in: a template,
// or for a sentence that depends on how many files or on a choice, {
// by: "count", one, other }, { by: NAME, true, false } or, for one that
// depends on the command, { by: "command", <each command>: ... }.
val pageTexts()
{
    namespace t = commands::text;
    val out = val::object();
    for (const t::PageSentence& sentence : t::pageSentences()) {
        const std::string_view by = sentence.by();
        if (by.empty()) {
            out.set(sentence.key(), text(sentence.asked(1, false, "")));
        } else if (by == "count") {
            out.set(sentence.key(),
                object({ { "by", text("count") }, { "one", text(sentence.asked(1, false, "")) },
                    { "other", text(sentence.asked(2, false, "")) } }));
        } else if (by == "command") {
            val byCommand = object({ { "by", text("command") }, { "other", text(sentence.asked(1, false, "")) } });
            const auto add = [&](std::string_view command) {
                byCommand.set(std::string(command), text(sentence.asked(1, false, command)));
            };
            for (const commands::Row& row : commands::rows())
                add(row.name);
            for (const std::string_view work : t::checksumWork)
                add(work);
            add(t::archiveWork);
            out.set(sentence.key(), byCommand);
        } else {
            out.set(sentence.key(),
                object({ { "by", text(std::string(by)) }, { "true", text(sentence.asked(1, true, "")) },
                    { "false", text(sentence.asked(1, false, "")) } }));
        }
    }
    return out;
}

} // namespace

EMSCRIPTEN_BINDINGS(tintwright)
{
    emscripten::function("pageTexts", &pageTexts);
    emscripten::function("texts", &sharedTexts);
    emscripten::function("loadCg15", &loadCg15);
    emscripten::function("loadSlot", &loadSlot);
    emscripten::function("heldFiles", &heldFiles);
    emscripten::function("multiFontAvailable", &multiFontAvailable);
    emscripten::function("styles", &styles);
    emscripten::function("fileSums", &fileSums);
    emscripten::function("piecesStart", &piecesStart);
    emscripten::function("piecesRoom", &piecesRoom);
    emscripten::function("piecesAdd", &piecesAdd);
    emscripten::function("piecesSums", &piecesSums);
    emscripten::function("refusalBefore", &refusalBefore);
    emscripten::function("writeBackRefusal", &writeBackRefusal);
    emscripten::function("checkWriteBack", &checkWriteBack);
    emscripten::function("sizeRefusal", &sizeRefusal);
    emscripten::function("sizeText", &sizeText);
    emscripten::function("archiveBounds", &archiveBounds);
    emscripten::function("placedName", &placedName);
    emscripten::function("planDrop", &planDrop);
}

// ------------------------------------------------------ what a drop took

namespace
{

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

} // namespace

EMSCRIPTEN_BINDINGS(tintwright_drops)
{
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
                { "summary", text(words::tr(row.summary)) } }));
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
// A request as the page made it, taken over value by value: JavaScript has
// parsed it already, and the module needs no JSON parser of its own.
commands::Json jsonOf(const val& v)
{
    if (v.isNull() || v.isUndefined())
        return nullptr;
    if (v.isTrue() || v.isFalse())
        return v.isTrue();
    if (v.isNumber()) {
        const double number = v.as<double>();
        // Counts and slots are whole numbers, and the core reads them so.
        if (std::trunc(number) == number && std::fabs(number) < 0x1p53)
            return static_cast<int64_t>(number);
        return number;
    }
    if (v.isString())
        return v.as<std::string>();
    if (val::global("Array").call<bool>("isArray", v)) {
        commands::Json array = commands::Json::array();
        const int length = v["length"].as<int>();
        for (int i = 0; i < length; ++i)
            array.push_back(jsonOf(v[i]));
        return array;
    }
    commands::Json object = commands::Json::object();
    const val keys = val::global("Object").call<val>("keys", v);
    const int length = keys["length"].as<int>();
    for (int i = 0; i < length; ++i) {
        const std::string key = keys[i].as<std::string>();
        object[key] = jsonOf(v[key]);
    }
    return object;
}

double readsOf(const std::string& name, const val& request)
{
    return double(rowOf(name).reads(session(), jsonOf(request)));
}

// The exact bytes of a name in a report ({ text, hex }).
std::string bytesOf(const commands::Json& name)
{
    const std::string hex = name.at("hex").get<std::string>();
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += char(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

commands::FileRole roleOfKey(const std::string& key)
{
    using R = commands::FileRole;
    for (const R role : { R::Patched, R::Temp, R::Script, R::Cg15Backup, R::StyleBackup, R::Restored }) {
        if (key == commands::keyOf(role))
            return role;
    }
    throw Error("no file role \"" + key + "\"");
}

// What the page alone needs of the files a report names as written, in the
// core's words and names: each file that stands once, in the order to show
// (the main file first), with its own name, the name it is offered under
// and where it lies (its bytes reach JavaScript decoded as the file system
// decodes them, so the worker finds the file under that name to take it
// out); a file of a command's own (a patch's, a script's) with its role, as
// a key and in words.
val offeredOf(const commands::Json& written)
{
    val files = val::array();
    if (!written.is_array())
        return files;
    const auto offered = [&](const commands::Name& path, int slot) {
        val file = object({ { "name", text(commands::lastPartOf(path.text)) },
            { "saveAs", text(commands::offeredNameOf(path)) }, { "path", text(path.bytes) }, { "slot", val(slot) } });
        files.call<void>("push", file);
        return file;
    };
    std::vector<commands::WrittenFile> withRoles;
    for (const commands::Json& entry : written) {
        commands::Name name { bytesOf(entry.at("name")), entry.at("name").at("text").get<std::string>() };
        if (entry.contains("role"))
            withRoles.push_back({ roleOfKey(entry.at("role").get<std::string>()), entry.value("slot", 0), name,
                entry.value("sameButCaseAs", 0) });
        else
            offered(name, entry.value("slot", 0)); // a style extracted
    }
    for (const commands::OfferedFile& f : commands::offeredFiles(withRoles)) {
        // A style backup holds the style the slot held at the last load.
        const std::string styleName = f.role == commands::FileRole::StyleBackup
            ? commands::latin1Name(cg15::textOf(session().styleName(f.slot))).text
            : "";
        val file = offered(f.path, f.slot);
        file.set("kind", text(commands::keyOf(f.role)));
        file.set("role", text(commands::text::roleWords(f.role, f.slot, styleName, f.sameButCaseAs)));
    }
    return files;
}

// `request` -> { tag: "done", report, text, failures: [{ line,
// error, file, written }], files }, or a failure as every command's: { tag:
// "refused" (the command declined to run) or "error", error, file, detail }.
// "files" are the files written (offeredOf), told by the report or, for a
// command that failed after it wrote (a patch that kept its ".tmp"), by
// the failure's "written" ({ outcome, message, written }).
val run(const std::string& name, const val& request)
{
    const bool patch = name == "patch";
    if (patch)
        lastPatch() = commands::Outcome::NothingToPatch;
    val answer = reportingFailures([&] {
        commands::Report report;
        try {
            report = commands::run(rowOf(name), session(), jsonOf(request));
        } catch (const commands::Failure& f) {
            // A command that declined to run, as against one whose step failed.
            val refused = failureObject(f);
            const bool declined = f.kind() == Error::Kind::Declined || f.hasReason();
            refused.set("tag", text(declined ? "refused" : "error"));
            return refused;
        }
        if (patch)
            lastPatch() = report.outcome;
        const commands::Json* written = report.document.is_object() ? &report.document : nullptr;
        val failures = val::array();
        for (const commands::ToldFailure& f : report.failures) {
            val failure
                = object({ { "line", text(f.line) }, { "error", text(f.words ? f.words->window.whole() : f.line) },
                    { "file", text(f.words ? f.words->file.text : "") } });
            if (f.written.is_object()) {
                failure.set("written", parsed(f.written));
                written = written ? written : &f.written;
            }
            failures.call<void>("push", failure);
        }
        const commands::Json none;
        return object({ { "tag", text("done") }, { "report", parsed(report.document) }, { "text", text(report.text) },
            { "failures", failures },
            { "files", offeredOf(written && written->contains("written") ? written->at("written") : none) } });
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
