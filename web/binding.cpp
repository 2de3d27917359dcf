// The core's commands for the page: JavaScript calls these through embind
// on files the worker has placed in the in-memory file system, and gets
// back plain objects (outcomes, the window's texts, the files written) to
// show, offer for download or write where the user allowed it.
#include "app/messages.h"
#include "checksum/checksum.h"
#include "commands/commands.h"
#include "commands/portable_name.h"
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
// window's error display shows.
template <typename F> val guarded(F command)
{
    try {
        return command();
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
