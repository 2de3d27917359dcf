/*
 * Turns a row's JSON request into the typed requests the session takes, and back, and loads the
 * files such a request names. Reading treats null like a missing member, and writing gives null
 * for an empty name, so the two directions agree. The loaders pass files to the session one by one
 * and throw at the first that is of the wrong kind; what was loaded before it is not unloaded
 * here.
 */
#include "commands/rows/request.h"

#include "commands/command_errors.h"
#include "commands/report_json.h"

#include <algorithm>

namespace tw::commands::request
{
namespace
{

// T is also the type asked of the JSON: a value of another kind makes get throw instead of falling
// back to `otherwise`.
template <typename T> T valueOr(const Json& request, const char* key, T otherwise)
{
    const auto it = request.find(key);
    return it == request.end() || it->is_null() ? otherwise : it->get<T>();
}

// A file given as a CG15 or SpColour file that is not one.
Failure notSpColour(const std::string& path)
{
    return failureOf(errors::notSpColour(path), path);
}

} // namespace

std::optional<std::string> optionalText(const Json& request, const char* key)
{
    const auto it = request.find(key);
    if (it == request.end() || it->is_null())
        return std::nullopt;
    return it->get<std::string>();
}

Json nameOrNull(const std::optional<std::string>& name)
{
    // An optional that holds an empty string goes on to the other overload, and so becomes null
    // too.
    return name ? nameOrNull(*name) : Json(nullptr);
}

Json nameOrNull(const std::string& name)
{
    return name.empty() ? Json(nullptr) : Json(name);
}

std::string cg15Of(const Json& request, const Session& session)
{
    // The session's file stands in only for a missing or null name.
    return optionalText(request, "cg15").value_or(session.cg15FileName());
}

PatchRequest patchOf(const Json& request)
{
    // The new request's own defaults serve as the fallbacks below, so they are stated in one
    // place.
    PatchRequest r;
    r.cg15 = valueOr<std::string>(request, "cg15", {});
    if (const auto slots = request.find("slots"); slots != request.end()) {
        // Bounded by both lengths: a list of two names fills slots 0 and 1 and leaves the others
        // unset, and entries beyond the last slot are ignored. A null for the whole list has size
        // 0 and sets nothing.
        for (size_t i = 0; i < r.slots.size() && i < slots->size(); ++i) {
            if (!(*slots)[i].is_null())
                r.slots[i] = (*slots)[i].get<std::string>();
        }
    }
    r.multiFontFile = optionalText(request, "multiFontFile");
    r.styleBackup = valueOr(request, "styleBackup", r.styleBackup);
    r.storeNames = valueOr(request, "storeNames", r.storeNames);
    r.multiFont = valueOr(request, "multiFont", r.multiFont);
    r.blankScreen = valueOr(request, "blankScreen", r.blankScreen);
    r.backupCg15 = valueOr(request, "backupCg15", r.backupCg15);
    r.folder = optionalText(request, "folder");
    r.backupFolder = optionalText(request, "backupFolder");
    r.verify = valueOr(request, "verify", r.verify);
    r.undo = valueOr(request, "undo", r.undo);
    return r;
}

Json toJson(const PatchRequest& r)
{
    Json slots = Json::array();
    for (const auto& slot : r.slots)
        slots.push_back(nameOrNull(slot));
    return json::object(
        { { "cg15", nameOrNull(r.cg15) }, { "slots", slots }, { "multiFontFile", nameOrNull(r.multiFontFile) },
            { "styleBackup", r.styleBackup }, { "storeNames", r.storeNames }, { "multiFont", r.multiFont },
            { "blankScreen", r.blankScreen }, { "backupCg15", r.backupCg15 }, { "folder", nameOrNull(r.folder) },
            { "backupFolder", nameOrNull(r.backupFolder) }, { "verify", r.verify }, { "undo", r.undo } });
}

Json toJson(const PatchOptions& options)
{
    PatchRequest r;
    // Copies just the options part; the members PatchRequest adds keep their defaults.
    static_cast<PatchOptions&>(r) = options;
    return toJson(r);
}

ExtractRequest extractOf(const Json& request)
{
    ExtractRequest r;
    r.cg15 = valueOr<std::string>(request, "cg15", {});
    // Here "slots" holds slot numbers, not the file names that patchOf reads under the same key.
    r.slots = valueOr(request, "slots", r.slots);
    r.folder = optionalText(request, "folder");
    r.force = valueOr(request, "force", r.force);
    return r;
}

Json toJson(const ExtractRequest& r)
{
    return json::object({ { "cg15", nameOrNull(r.cg15) }, { "slots", r.slots }, { "folder", nameOrNull(r.folder) },
        { "force", r.force } });
}

void loadCg15File(Session& session, const std::string& path, InputFile::Hold hold)
{
    const Cg15Load load = session.loadCg15(path, hold);
    // Every outcome but Loaded is told as a file that is not a CG15 file, with the marker the load
    // reported.
    if (load.outcome != Outcome::Loaded)
        throw notCg15(path, load.marker);
}

void loadPatchFiles(Session& session, const PatchRequest& r, InputFile::Hold hold)
{
    // One named slot is enough to go on, but without a CG15 name nothing is loaded, even where
    // slots are given.
    if (r.cg15.empty() || std::none_of(r.slots.begin(), r.slots.end(), [](const auto& s) { return s.has_value(); }))
        return;
    loadCg15File(session, r.cg15, hold);
    for (int k = 1; k <= cg15::slotCount; ++k) {
        // The session counts slots from 1 and the array from 0: slot 1 is r.slots[0]. An unset
        // slot is skipped, not emptied.
        const auto& slot = r.slots[size_t(k - 1)];
        if (slot && session.loadSlot(k, *slot) != Outcome::Loaded)
            throw notSpColour(*slot);
    }
    // A font file named while multiFont is off is not loaded.
    if (r.multiFont && r.multiFontFile)
        session.loadMultiFont(*r.multiFontFile);
}

} // namespace tw::commands::request
