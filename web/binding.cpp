// The core's commands for the page: JavaScript calls these through embind
// on files the worker has placed in the in-memory file system, and gets
// back plain objects (outcomes, the window's texts, the files written) to
// show, offer for download or write where the user allowed it.
#include "app/messages.h"
#include "checksum/checksum.h"
#include "commands/commands.h"
#include "commands/extract.h"
#include "commands/file_sums.h"
#include "commands/portable_name.h"
#include "commands/verify.h"
#include "patch/in_place.h"
#include "patch/multifont.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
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

// Runs a command; an error it raises becomes { error: text }, the text the
// window's error display shows. A failure of the core adds the file it
// concerns, as shown ("file"), and the one line that tells what happened to
// it ("detail"), which names the file where the window's text does not
// ("Stream read error").
template <typename F> val guarded(F command)
{
    try {
        return command();
    } catch (const commands::Failure& f) {
        return object({ { "error", text(f.what()) }, { "file", text(f.file().text) }, { "detail", text(f.line()) } });
    } catch (const std::exception& e) {
        return object({ { "error", text(e.what()) } });
    }
}

val outcome(commands::Outcome o)
{
    return object({ { "outcome", text(commands::keyOf(o)) }, { "message", text(commands::messageOf(o)) } });
}

val texts()
{
    return object({
        { "notCg15", text(messages::notCg15) },
        { "notSpColour", text(messages::notSpColour) },
        { "nothingToPatch", text(messages::nothingToPatch) },
        { "patched", text(messages::patched) },
        { "tempKept", text(messages::tempKept) },
        { "nothingForFpa", text(messages::nothingForFpa) },
        { "fpaCreated", text(messages::fpaCreated) },
        { "fileChanged", text(patch::refusal::fileChanged) },
        { "internalVersion", text(messages::internalVersion) },
        { "externalVersion", text(messages::externalVersion) },
        { "about", text(messages::aboutText(messages::internalVersion, messages::externalVersion)) },
        { "cg15NotLoaded", text(messages::cg15NotLoaded) },
        { "awaitingSpColour", text(messages::awaitingSpColour) },
        { "clickToLoad", text(messages::clickToLoad) },
    });
}

val shown(const std::string& bytes)
{
    return text(commands::latin1Name(bytes).text);
}

val loadCg15(const std::string& path)
{
    return guarded([&] {
        const commands::Cg15Load load = commands::loadCg15(path);
        if (load.outcome != commands::Outcome::Loaded)
            return outcome(load.outcome);
        const cg15::Contents& c = load.cg15->contents;
        val names = val::array();
        val ids = val::array();
        for (size_t i = 0; i < size_t(cg15::slotCount); ++i) {
            names.call<void>("push", shown(cg15::textOf(c.styleName[i])));
            ids.call<void>("push", text(c.stringId[i]));
        }
        return object({
            { "firmwareName", shown(cg15::textOf(c.firmwareName)) },
            { "styleNames", names },
            { "stringIds", ids },
            { "namesNotice", text(c.namesStored ? messages::namesHeld : messages::namesDefault) },
        });
    });
}

val loadStyle(const std::string& path)
{
    return guarded([&] {
        const commands::StyleLoad load = commands::loadStyle(path);
        if (load.outcome != commands::Outcome::Loaded)
            return outcome(load.outcome);
        return object({ { "styleName", shown(load.style.name) } });
    });
}

bool multiFontAvailable()
{
    return multifont::isAvailable();
}

// The request the page sends: the staged files and the state of its boxes.
commands::PatchRequest requestOf(const val& r)
{
    commands::PatchRequest out;
    out.cg15 = r["cg15"].as<std::string>();
    const val slots = r["slots"];
    for (size_t i = 0; i < size_t(cg15::slotCount); ++i) {
        const val s = slots[i];
        if (!s.isNull() && !s.isUndefined())
            out.slots[i] = commands::SlotChoice { s["path"].as<std::string>(), s["backup"].as<bool>() };
    }
    out.backupCg15 = r["backup"].as<bool>();
    out.storeNames = r["storeNames"].as<bool>();
    if (r["multiFont"].as<bool>())
        out.multiFont = multifont::fileName;
    out.blankScreen = r["blankScreen"].as<bool>();
    return out;
}

std::string lastPart(const std::string& path)
{
    return path.substr(path.rfind('/') + 1);
}

// The outcome with the files written: each with its role, the name shown
// for it, and where it lies (its bytes reach JavaScript decoded as the file
// system decodes them, so the worker finds the file under that name).
val resultOf(const commands::Result& r)
{
    val files = val::array();
    for (const commands::WrittenFile& w : r.written) {
        files.call<void>("push",
            object({ { "kind", text(commands::keyOf(w.role)) }, { "name", text(lastPart(w.name.text)) },
                { "path", text(w.name.bytes) }, { "slot", val(w.slot) } }));
    }
    val result = outcome(r.outcome);
    if (!r.written.empty())
        result.set("files", files);
    return result;
}

val patchCg15(const val& request)
{
    return guarded([&] { return resultOf(commands::patchCg15(requestOf(request))); });
}

val createFpa(const val& request)
{
    return guarded([&] { return resultOf(commands::createFpa(requestOf(request))); });
}

// ------------------------------------------------- identifying the bytes
// What the page shows of a file it took or made, so that the user can tell
// the bytes apart from any other: size, CRC-32 and SHA-256, summed in one
// pass over the file in the in-memory file system.
val fileSums(const std::string& path)
{
    return guarded([&] {
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!f)
            throw std::runtime_error("cannot read " + path);
        checksum::Crc32 crc;
        checksum::Sha256 sha;
        std::vector<uint8_t> block(1 << 20);
        double size = 0;
        while (const size_t n = std::fread(block.data(), 1, block.size(), f.get())) {
            const std::span<const uint8_t> part(block.data(), n);
            crc.add(part);
            sha.add(part);
            size += double(n);
        }
        return object({ { "size", val(size) }, { "crc32", text(crc.hex()) }, { "sha256", text(sha.hex()) } });
    });
}

// The name a file is offered under, one that every browser and system keeps.
std::string saveAsName(const std::string& name)
{
    return commands::portableName(name);
}

} // namespace

EMSCRIPTEN_BINDINGS(tintwright)
{
    emscripten::function("texts", &texts);
    emscripten::function("loadCg15", &loadCg15);
    emscripten::function("loadStyle", &loadStyle);
    emscripten::function("multiFontAvailable", &multiFontAvailable);
    emscripten::function("patch", &patchCg15);
    emscripten::function("fpa", &createFpa);
    emscripten::function("fileSums", &fileSums);
    emscripten::function("saveAsName", &saveAsName);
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

val hexText(const std::vector<uint8_t>& bytes)
{
    return text(commands::hexOf(std::string(bytes.begin(), bytes.end())));
}

// { cg15, slots: [k, ...] (none: all six), folder, force } -> { files: [{
// slot, styleName, bodyCrc32, name, path }], sameName: [{ slot, keptSlot }] }
val extractStyles(const val& request)
{
    return guarded([&] {
        commands::ExtractRequest r;
        r.cg15 = request["cg15"].as<std::string>();
        r.slots = intsOf(request["slots"]);
        if (!request["folder"].isUndefined())
            r.folder = request["folder"].as<std::string>();
        r.force = !request["force"].isUndefined() && request["force"].as<bool>();
        const commands::ExtractResult result = commands::extractStyles(r);
        val files = val::array();
        for (const commands::ExtractedFile& f : result.written) {
            files.call<void>("push",
                object({ { "slot", val(f.slot) }, { "styleName", text(f.styleName.text) },
                    { "bodyCrc32", text(f.bodyCrc32) }, { "name", text(lastPart(f.name.text)) },
                    { "path", text(f.name.bytes) } }));
        }
        val sameName = val::array();
        for (const commands::SameName& s : result.sameName)
            sameName.call<void>("push", object({ { "slot", val(s.slot) }, { "keptSlot", val(s.keptSlot) } }));
        return object({ { "files", files }, { "sameName", sameName } });
    });
}

// Named as in the command line's JSON: "old" and "new", or "oldCrc32" and
// "newCrc32" where the figures are checksums.
val change(bool changed, val before, val after, const char* oldKey = "old", const char* newKey = "new")
{
    return object({ { "changed", val(changed) }, { oldKey, before }, { newKey, after } });
}

// { patched, original, styles: [path, ...] } -> the verdict: per slot what
// changed and to what, the options, and any byte a patch may not change.
val verifyPatch(const val& request)
{
    return guarded([&] {
        commands::VerifyRequest r;
        r.patched = request["patched"].as<std::string>();
        if (!request["original"].isUndefined() && !request["original"].isNull())
            r.original = request["original"].as<std::string>();
        r.styles = stringsOf(request["styles"]);
        const commands::Verdict v = commands::verifyPatch(r);
        val slots = val::array();
        for (const commands::SlotVerdict& s : v.slots) {
            val matches = val::array();
            for (const commands::Name& m : s.matches)
                matches.call<void>("push", text(lastPart(m.text)));
            val body = change(s.bodyChanged, text(s.oldBodyCrc32), text(s.newBodyCrc32), "oldCrc32", "newCrc32");
            body.set("matches", matches);
            slots.call<void>("push",
                object({ { "slot", val(s.slot) }, { "changed", val(s.changed()) }, { "styleBody", body },
                    { "styleTail", change(s.tailChanged, hexText(s.oldTail), hexText(s.newTail)) },
                    { "styleName", change(s.nameChanged, text(s.oldName.text), text(s.newName.text)) } }));
        }
        val runs = val::array();
        for (const patch::Run& run : v.outsideRuns)
            runs.call<void>(
                "push", object({ { "offset", val(double(run.offset)) }, { "length", val(double(run.length)) } }));
        return object({
            { "clean", val(v.clean()) },
            { "fault", text(v.fault()) },
            { "size",
                object({ { "patched", val(double(v.sizePatched)) }, { "original", val(double(v.sizeOriginal)) } }) },
            { "slots", slots },
            { "multiFont",
                change(
                    v.multiFontChanged, text(v.oldMultiFontCrc32), text(v.newMultiFontCrc32), "oldCrc32", "newCrc32") },
            { "blankScreen", change(v.blankScreenChanged, hexText(v.oldBlankScreen), hexText(v.newBlankScreen)) },
            { "outside",
                object({ { "bytes", val(double(v.outsideBytes)) }, { "runCount", val(double(v.outsideRunCount)) },
                    { "runs", runs } }) },
        });
    });
}

// The figures info shows: { sha256 } of any file, and for a CG15 file the
// CRC-32 of each style body as { sha256, bodyCrc32: [six] }.
val checksums(const std::string& path)
{
    return guarded([&] {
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
}
