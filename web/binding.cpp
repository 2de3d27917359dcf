// The core's commands for the page: JavaScript calls these through embind
// on files the worker has placed in the in-memory file system, and gets
// back plain objects (texts, byte arrays) to show or offer for download.
#include "app/messages.h"
#include "cg15/cg15_file.h"
#include "fileio/error.h"
#include "fileio/file.h"
#include "patch/fpa.h"
#include "patch/in_place.h"
#include "patch/multifont.h"
#include "patch/plan.h"
#include "spcolour/spcolour.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>


namespace
{

using emscripten::val;
using namespace tw;

// Latin-1 bytes as the UTF-8 text JavaScript receives as a string.
std::string latin1ToUtf8(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A file the command wrote: its kind, its name as shown and where it lies
// (the path's bytes reach JavaScript decoded as the file system decodes
// them, so the worker finds the file under the same name).
val writtenFile(const std::string& kind, const std::string& path, const std::string& shownName)
{
    val file = val::object();
    file.set("kind", kind);
    file.set("name", shownName);
    file.set("path", path);
    return file;
}

std::string baseName(const std::string& path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

val withMessage(const char* message)
{
    val result = val::object();
    result.set("message", std::string(message));
    return result;
}

// Runs a command; an error it raises becomes { error: text } for the page.
template <typename F> val guarded(F command)
{
    try {
        return command();
    } catch (const std::exception& e) {
        val result = val::object();
        result.set("error", std::string(e.what()));
        return result;
    }
}

val texts()
{
    val t = val::object();
    t.set("notCg15", std::string(messages::notCg15));
    t.set("notSpColour", std::string(messages::notSpColour));
    t.set("nothingToPatch", std::string(messages::nothingToPatch));
    t.set("patched", std::string(messages::patched));
    t.set("tempKept", std::string(messages::tempKept));
    t.set("nothingForFpa", std::string(messages::nothingForFpa));
    t.set("fpaCreated", std::string(messages::fpaCreated));
    t.set("fileChanged", std::string(patch::refusal::fileChanged));
    t.set("internalVersion", std::string(messages::internalVersion));
    t.set("externalVersion", std::string(messages::externalVersion));
    t.set("about",
        std::string(messages::aboutTitleLine) + messages::aboutMakerLine + messages::internalVersion + "\r\n"
            + messages::externalVersion);
    t.set("cg15NotLoaded", std::string(messages::cg15NotLoaded));
    t.set("awaitingSpColour", std::string(messages::awaitingSpColour));
    t.set("clickToLoad", std::string(messages::clickToLoad));
    t.set("namesHeld", std::string(messages::namesHeld));
    t.set("namesDefault", std::string(messages::namesDefault));
    return t;
}

val loadCg15(const std::string& path)
{
    return guarded([&] {
        const InputFile file = InputFile::open(path);
        if (!cg15::checkMarker(file).present())
            return withMessage(messages::notCg15);
        const cg15::Contents c = cg15::readContents(file);
        val result = val::object();
        result.set("firmwareName", latin1ToUtf8(cg15::textOf(c.firmwareName)));
        val names = val::array();
        val ids = val::array();
        for (int k = 0; k < cg15::slotCount; ++k) {
            names.call<void>("push", latin1ToUtf8(cg15::textOf(c.styleName[size_t(k)])));
            ids.call<void>("push", c.stringId[size_t(k)]);
        }
        result.set("styleNames", names);
        result.set("stringIds", ids);
        result.set("namesNotice", std::string(c.namesStored ? messages::namesHeld : messages::namesDefault));
        return result;
    });
}

val loadStyle(const std::string& path)
{
    return guarded([&] {
        const spcolour::Style style = spcolour::readStyle(InputFile::open(path));
        if (!style.signatureOk)
            return withMessage(messages::notSpColour);
        val result = val::object();
        result.set("styleName", latin1ToUtf8(style.name));
        return result;
    });
}

bool multiFontAvailable(const std::string& path) { return multifont::isAvailable(path); }

// What the page asks for: the staged files and the state of its boxes.
struct Request {
    std::string cg15;
    std::array<std::string, cg15::slotCount> slotPaths;  // empty: slot not loaded
    std::array<bool, cg15::slotCount> styleBackup {};
    bool backupCg15 = false;
    bool storeNames = true;
    bool multiFont = false;
    bool blankScreen = false;
};

Request requestOf(const val& r)
{
    Request out;
    out.cg15 = r["cg15"].as<std::string>();
    const val slots = r["slots"];
    for (int k = 0; k < cg15::slotCount; ++k) {
        const val s = slots[k];
        if (s.isNull() || s.isUndefined())
            continue;
        out.slotPaths[size_t(k)] = s["path"].as<std::string>();
        out.styleBackup[size_t(k)] = s["backup"].as<bool>();
    }
    out.backupCg15 = r["backup"].as<bool>();
    out.storeNames = r["storeNames"].as<bool>();
    out.multiFont = r["multiFont"].as<bool>();
    out.blankScreen = r["blankScreen"].as<bool>();
    return out;
}

bool anySlot(const Request& r)
{
    for (const std::string& p : r.slotPaths) {
        if (!p.empty())
            return true;
    }
    return false;
}

patch::PlanInputs planInputsOf(const Request& r, const cg15::Contents& c, bool storeNames)
{
    patch::PlanInputs in;
    in.offsets = c.offsets;
    for (size_t i = 0; i < r.slotPaths.size(); ++i) {
        if (r.slotPaths[i].empty())
            continue;
        const spcolour::Style style = spcolour::readStyle(InputFile::open(r.slotPaths[i]));
        in.slots[i] = patch::SlotInput { style.body(), style.name };
    }
    in.storeNames = storeNames;
    if (r.multiFont)
        in.multiFont = multifont::readData();
    in.blankScreen = r.blankScreen;
    return in;
}

val patchCg15(const val& requestObject)
{
    return guarded([&] {
        const Request r = requestOf(requestObject);
        if (!anySlot(r))
            return withMessage(messages::nothingToPatch);
        const InputFile file = InputFile::open(r.cg15);
        const cg15::Contents c = cg15::readContents(file);
        auto request = patch::requestFor(
            file, r.cg15, file.identity(), c.offsets, patch::buildPlan(planInputsOf(r, c, r.storeNames)));
        request.backupCg15 = r.backupCg15;
        for (size_t i = 0; i < r.slotPaths.size(); ++i) {
            if (!r.slotPaths[i].empty() && r.styleBackup[i])
                request.styleBackups[i] = c.styleName[i];
        }
        const patch::Replacement outcome = patch::patchInPlace(request);
        const patch::SideFiles side = patch::sideFilesOf(r.cg15);
        val result = withMessage(outcome == patch::Replacement::Replaced ? messages::patched : messages::tempKept);
        val files = val::array();
        if (outcome == patch::Replacement::Replaced)
            files.call<void>("push", writtenFile("cg15", side.target, baseName(side.target)));
        else
            files.call<void>("push", writtenFile("temp", side.temp, baseName(side.temp)));
        if (r.backupCg15)
            files.call<void>("push", writtenFile("backup", side.backup, baseName(side.backup)));
        for (const auto& name : request.styleBackups) {
            if (!name)
                continue;
            const std::string path = spcolour::styleBackupFileName(*name);
            files.call<void>("push", writtenFile("style", path, latin1ToUtf8(path)));
        }
        result.set("files", files);
        return result;
    });
}

val createFpa(const val& requestObject)
{
    return guarded([&] {
        const Request r = requestOf(requestObject);
        if (!anySlot(r))
            return withMessage(messages::nothingForFpa);
        const InputFile file = InputFile::open(r.cg15);
        const cg15::Contents c = cg15::readContents(file);
        const std::string path = fpa::write(c.firmwareName, patch::buildPlan(planInputsOf(r, c, false)));
        val result = withMessage(messages::fpaCreated);
        val files = val::array();
        files.call<void>("push", writtenFile("fpa", path, baseName(path)));
        result.set("files", files);
        return result;
    });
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
}
