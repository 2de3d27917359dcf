#include "commands/commands.h"

#include "patch/fpa.h"
#include "patch/in_place.h"
#include "patch/multifont.h"

#include <algorithm>
#include <cctype>

namespace tw::commands
{
namespace
{

std::string markerWords(const cg15::MarkerCheck& m)
{
    std::string found;
    for (uint8_t b : m.found)
        found += ' ' + cg15::hex(b, 2);
    return "not a CG15 file: expected \"drm\" (64 72 6D) at offset " + std::to_string(m.offset) + ", found" + found;
}

multifont::Data requireMultiFont(const std::string& path)
{
    return onFile(path, "", [&] {
        // Opened once here so that a missing or unreadable file tells why.
        const InputFile file = InputFile::open(path);
        if (!multifont::isAvailable(path))
            throw Failure(Error::cannotOpen(path, 0), fileName(path),
                "not a MultiFont data file: no \"MFD\" signature at offsets 0, 5 and 9");
        if (const int64_t size = file.size(); size < multifont::usableLength)
            throw Failure(Error::readFailed(path, 0), fileName(path),
                "too short for a MultiFont data file: " + std::to_string(size) + " bytes, "
                    + std::to_string(multifont::usableLength) + " needed");
        return multifont::readData(path);
    });
}

bool anySlot(const PatchRequest& r)
{
    return std::any_of(r.slots.begin(), r.slots.end(), [](const auto& s) { return s.has_value(); });
}

struct Prepared {
    Cg15File cg15;
    std::vector<patch::Edit> edits;
    // The files read besides the CG15 file: no output may be one of them.
    std::vector<FileIdentity> otherInputs;
};

void noteInput(std::vector<FileIdentity>& inputs, const std::string& path)
{
    if (const auto identity = identityAt(path))
        inputs.push_back(*identity);
}

// The inputs in the order the window reads them, then the plan.
Prepared prepare(const PatchRequest& r, bool storeNames)
{
    Prepared p { requireCg15(r.cg15), {}, {} };
    patch::PlanInputs in;
    in.offsets = p.cg15.contents.offsets;
    for (size_t i = 0; i < r.slots.size(); ++i) {
        if (!r.slots[i])
            continue;
        const spcolour::Style style = requireStyle(r.slots[i]->path);
        noteInput(p.otherInputs, r.slots[i]->path);
        in.slots[i] = patch::SlotInput { style.body(), style.name };
    }
    in.storeNames = storeNames;
    if (r.multiFont) {
        in.multiFont = requireMultiFont(*r.multiFont);
        noteInput(p.otherInputs, *r.multiFont);
    }
    in.blankScreen = r.blankScreen;
    p.edits = patch::buildPlan(in);
    return p;
}

bool endsWithSch(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string end = path.substr(path.size() - 4);
    for (char& c : end)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return end == ".sch";
}

} // namespace

const char* messageOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::NotCg15:
        return messages::notCg15;
    case Outcome::NotSpColour:
        return messages::notSpColour;
    case Outcome::NothingToPatch:
        return messages::nothingToPatch;
    case Outcome::Patched:
        return messages::patched;
    case Outcome::TempKept:
        return messages::tempKept;
    case Outcome::NothingForFpa:
        return messages::nothingForFpa;
    case Outcome::FpaCreated:
        return messages::fpaCreated;
    case Outcome::Loaded:
    case Outcome::Planned:
    case Outcome::Restored:
        break;
    }
    return "";
}

const char* keyOf(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Loaded:
        return "loaded";
    case Outcome::NotCg15:
        return "notCg15";
    case Outcome::NotSpColour:
        return "notSpColour";
    case Outcome::Planned:
        return "planned";
    case Outcome::NothingToPatch:
        return "nothingToPatch";
    case Outcome::Patched:
        return "patched";
    case Outcome::TempKept:
        return "tempKept";
    case Outcome::NothingForFpa:
        return "nothingForFpa";
    case Outcome::FpaCreated:
        return "fpaCreated";
    case Outcome::Restored:
        return "restored";
    }
    return "";
}

const char* keyOf(FileRole role)
{
    switch (role) {
    case FileRole::Cg15Backup:
        return "cg15Backup";
    case FileRole::StyleBackup:
        return "styleBackup";
    case FileRole::Patched:
        return "patched";
    case FileRole::Temp:
        return "temp";
    case FileRole::Script:
        return "script";
    case FileRole::Restored:
        return "restored";
    }
    return "";
}

Cg15Load loadCg15(const std::string& path)
{
    return onFile(path, "", [&] {
        Cg15Load load;
        InputFile file = InputFile::open(path);
        load.marker = cg15::checkMarker(file);
        if (!load.marker.present()) {
            load.outcome = Outcome::NotCg15;
            return load;
        }
        const cg15::Contents contents = cg15::readContents(file);
        const FileIdentity identity = file.identity();
        const bool layoutOk = cg15::layoutIsSafe(cg15::layoutOf(contents, identity.size));
        load.cg15 = Cg15File { path, std::move(file), identity, contents, layoutOk };
        return load;
    });
}

StyleLoad loadStyle(const std::string& path)
{
    return onFile(path, "", [&] {
        const InputFile file = InputFile::open(path);
        const int64_t size = file.size();
        if (size < spcolour::fileLength)
            throw Failure(Error::readFailed(path, 0), fileName(path),
                "too short for a SpColour file: " + std::to_string(size) + " bytes, "
                    + std::to_string(spcolour::fileLength) + " needed");
        StyleLoad load;
        load.style = spcolour::readStyle(file);
        if (!load.style.signatureOk)
            load.outcome = Outcome::NotSpColour;
        return load;
    });
}

Cg15File requireCg15(const std::string& path)
{
    Cg15Load load = loadCg15(path);
    if (load.outcome != Outcome::Loaded)
        throw Failure(messages::notCg15, fileName(path), markerWords(load.marker));
    return std::move(*load.cg15);
}

spcolour::Style requireStyle(const std::string& path)
{
    StyleLoad load = loadStyle(path);
    if (load.outcome != Outcome::Loaded)
        throw Failure(
            messages::notSpColour, fileName(path), "not a SpColour file: no \"SCH\" signature at offsets 1, 3 and 5");
    return load.style;
}

FileKind kindOf(const std::string& path)
{
    return onFile(path, "", [&] {
        const InputFile file = InputFile::open(path);
        std::array<uint8_t, 6> head {};
        if (file.size() >= int64_t(head.size())) {
            file.readAt(0, head);
            if (spcolour::hasSignature(head))
                return FileKind::SpColour;
        }
        return endsWithSch(path) ? FileKind::SpColour : FileKind::Cg15;
    });
}

PlanResult planPatch(const PatchRequest& r)
{
    PlanResult result;
    if (!anySlot(r)) {
        result.outcome = Outcome::NothingToPatch;
        return result;
    }
    const Prepared p = prepare(r, r.storeNames);
    if (!p.cg15.layoutOk)
        throw Failure(patch::refusal::layoutBroken, fileName(r.cg15),
            "its tables overlap or lie past its end; it cannot be patched");
    std::array<bool, cg15::slotCount> changed {};
    for (const patch::Edit& edit : p.edits) {
        PlannedEdit planned { edit, std::vector<uint8_t>(edit.bytes.size()) };
        onFile(r.cg15, "", [&] { p.cg15.file.readAt(edit.offset, planned.old); });
        if (edit.slot > 0 && planned.changes())
            changed[size_t(edit.slot - 1)] = true;
        result.edits.push_back(std::move(planned));
    }
    for (size_t i = 0; i < r.slots.size(); ++i)
        result.alreadyThere[i] = r.slots[i].has_value() && !changed[i];
    return result;
}

Result patchCg15(const PatchRequest& r)
{
    if (!anySlot(r))
        return { Outcome::NothingToPatch, messages::nothingToPatch, {}, {} };
    Prepared p = prepare(r, r.storeNames);
    auto request = patch::requestFor(p.cg15.file, r.cg15, p.cg15.identity, p.cg15.layout(), std::move(p.edits));
    request.backupCg15 = r.backupCg15;
    request.backupFolder = r.backupFolder;
    request.otherInputs = p.otherInputs;
    for (size_t i = 0; i < r.slots.size(); ++i) {
        if (r.slots[i] && r.slots[i]->styleBackup)
            request.styleBackups[i] = p.cg15.contents.styleName[i];
    }
    const patch::Replacement replacement
        = onFile(r.cg15, "the patched file or its backups", [&] { return patch::patchInPlace(request); });

    Result result;
    result.outcome = replacement == patch::Replacement::Replaced ? Outcome::Patched : Outcome::TempKept;
    result.message = messageOf(result.outcome);
    // Named as the patch named them: style backups during the pass, then
    // the ".Bak", then the patched file or the ".tmp".
    for (size_t i = 0; i < request.styleBackups.size(); ++i) {
        if (const auto& oldName = request.styleBackups[i])
            result.written.push_back(
                { FileRole::StyleBackup, int(i) + 1, fileName(patch::styleBackupPathOf(*oldName, r.backupFolder)) });
    }
    const patch::SideFiles files = patch::sideFilesOf(r.cg15, r.backupFolder);
    if (r.backupCg15)
        result.written.push_back({ FileRole::Cg15Backup, 0, fileName(files.backup) });
    if (result.outcome == Outcome::Patched)
        result.written.push_back({ FileRole::Patched, 0, fileName(r.cg15) });
    else
        result.written.push_back({ FileRole::Temp, 0, fileName(files.temp) });
    result.edits = std::move(request.plan);
    return result;
}

Result createFpa(const PatchRequest& r)
{
    if (!anySlot(r))
        return { Outcome::NothingForFpa, messages::nothingForFpa, {}, {} };
    Prepared p = prepare(r, false);
    const bool multiFont = r.multiFont.has_value();
    const std::string scriptName = fpa::fileName(multiFont, r.blankScreen);
    const std::string written
        = onFile(inFolder(r.scriptFolder, scriptName), "the script",
            [&] {
                std::vector<FileIdentity> inputs = p.otherInputs;
                inputs.push_back(p.cg15.identity);
                return fpa::write(p.cg15.layout(), p.cg15.contents.firmwareName, p.edits, r.scriptFolder, inputs);
            });
    Result result { Outcome::FpaCreated, messages::fpaCreated, std::move(p.edits), {} };
    result.written.push_back({ FileRole::Script, 0, fileName(written) });
    return result;
}

} // namespace tw::commands
