#include "commands/session.h"

#include "patch/fpa.h"
#include "patch/in_place.h"
#include "patch/multifont.h"
#include "texts/texts.h"

#include <algorithm>

namespace tw::commands
{
namespace
{

multifont::Data requireMultiFont(const std::string& path)
{
    return onFile(path, [&] {
        // Opened once: a missing or unreadable file tells why, and the bytes
        // checked are the bytes read.
        const InputFile file = InputFile::open(path);
        if (!multifont::hasSignature(file))
            throw Error::cannotOpen(path, 0).because(RefusalReason::NotMultiFont);
        if (const int64_t size = file.size(); size < multifont::usableLength)
            throw Error::readFailed(path, 0).because(
                RefusalReason::MultiFontTooShort, { {}, size, multifont::usableLength });
        return multifont::readData(file);
    });
}

// A CG15 file whose tables overlap or lie past its end, refused by its name
// before anything is written; `step` is the command that refuses it.
Failure layoutRefused(const std::string& path, Step step)
{
    return failureOf(Refusal(RefusalReason::LayoutBroken, path), path, step);
}

} // namespace

bool Session::anySlotLoaded() const
{
    return std::any_of(slotLoaded_.begin(), slotLoaded_.end(), [](bool loaded) { return loaded; });
}

// Everything is read before anything changes, so a file that cannot be read
// leaves the file loaded before as it was.
Cg15Load Session::loadCg15(const std::string& path)
{
    Cg15Load load = commands::loadCg15(path);
    if (load.outcome != Outcome::Loaded) {
        cg15Stream_ = std::move(load.notCg15);
        load.notCg15.reset();
        cg15Loaded_ = false;
        return load;
    }
    Cg15File& file = *load.cg15;
    cg15Stream_ = std::move(file.file);
    cg15Identity_ = file.identity;
    cg15_ = file.contents;
    namesStored_ = file.contents.namesStored;
    cg15FileName_ = path;
    cg15Loaded_ = true;
    load.cg15.reset(); // the session holds the file now
    return load;
}

Outcome Session::loadSlot(int k, const std::string& path)
{
    StyleLoad load = loadStyle(path);
    const size_t i = index(k);
    if (load.outcome != Outcome::Loaded) {
        slotStream_[i].reset();
        slotLoaded_[i] = false;
        return load.outcome;
    }
    slotStream_[i] = std::move(load.file);
    slotStyle_[i] = load.style;
    slotLoaded_[i] = true;
    return Outcome::Loaded;
}

bool Session::resetCg15()
{
    if (!cg15Loaded_)
        return false;
    cg15Stream_.reset();
    cg15Loaded_ = false;
    namesStored_ = false;
    return true;
}

bool Session::resetSlot(int k)
{
    const size_t i = index(k);
    if (!slotLoaded_[i])
        return false;
    slotStream_[i].reset();
    slotLoaded_[i] = false;
    return true;
}

void Session::resetAll()
{
    cg15Stream_.reset();
    for (auto& stream : slotStream_)
        stream.reset();
    cg15Loaded_ = false;
    slotLoaded_ = {};
    namesStored_ = false;
}

// The plan's sources: the style bodies and names as loaded, the MultiFont
// bytes read from their file now.
patch::PlanInputs Session::planInputs(const PatchOptions& options, bool storeNames) const
{
    patch::PlanInputs in;
    in.offsets = cg15_.offsets;
    for (size_t i = 0; i < slotLoaded_.size(); ++i) {
        if (slotLoaded_[i])
            in.slots[i] = patch::SlotInput { slotStyle_[i].body(), slotStyle_[i].name };
    }
    in.storeNames = storeNames;
    if (options.multiFont)
        in.multiFont = requireMultiFont(*options.multiFont);
    in.blankScreen = options.blankScreen;
    return in;
}

// The files a patch or script reads besides the CG15 file: nothing it
// writes may be one of them.
std::vector<FileIdentity> Session::otherInputs(const PatchOptions& options) const
{
    std::vector<FileIdentity> inputs;
    for (size_t i = 0; i < slotLoaded_.size(); ++i) {
        if (slotLoaded_[i] && slotStream_[i])
            inputs.push_back(slotStream_[i]->identity());
    }
    if (options.multiFont) {
        if (const auto identity = identityAt(*options.multiFont))
            inputs.push_back(*identity);
    }
    return inputs;
}

PlanResult Session::plan(const PatchOptions& options) const
{
    PlanResult result;
    if (!canPatch()) {
        result.outcome = Outcome::NothingToPatch;
        return result;
    }
    const std::vector<patch::Edit> edits = patch::buildPlan(planInputs(options, options.storeNames));
    if (!cg15::layoutIsSafe(cg15Layout()))
        throw layoutRefused(cg15FileName_, Step::Patching);
    std::array<bool, cg15::slotCount> changed {};
    for (const patch::Edit& edit : edits) {
        PlannedEdit planned { edit, std::vector<uint8_t>(edit.bytes.size()) };
        onFile(cg15FileName_, [&] { cg15Stream_->readAt(edit.offset, planned.old); });
        if (edit.slot > 0 && planned.changes())
            changed[size_t(edit.slot - 1)] = true;
        result.edits.push_back(std::move(planned));
    }
    for (size_t i = 0; i < slotLoaded_.size(); ++i)
        result.alreadyThere[i] = slotLoaded_[i] && !changed[i];
    return result;
}

Result Session::patch(const PatchOptions& options)
{
    if (!canPatch())
        return { Outcome::NothingToPatch, messageOf(Outcome::NothingToPatch), {}, {} };
    const std::string& path = cg15FileName_;
    auto request = patch::requestFor(
        *cg15Stream_, path, cg15Identity_, cg15Layout(), patch::buildPlan(planInputs(options, options.storeNames)));
    request.backupCg15 = options.backupCg15;
    request.backupFolder = options.backupFolder;
    request.otherInputs = otherInputs(options);
    for (size_t i = 0; i < slotLoaded_.size(); ++i) {
        if (slotLoaded_[i] && options.styleBackup[i])
            request.styleBackups[i] = cg15_.styleName[i];
    }
    const patch::Replacement replacement = onFile(path, Step::Patching, [&] { return patch::patchInPlace(request); });
    cg15Stream_.reset();

    Result result;
    result.outcome = replacement == patch::Replacement::Replaced ? Outcome::Patched : Outcome::TempKept;
    result.message = messageOf(result.outcome);
    // Named as the patch named them: style backups during the pass, then
    // the ".Bak", then the patched file or the ".tmp".
    for (size_t i = 0; i < request.styleBackups.size(); ++i) {
        if (const auto& oldName = request.styleBackups[i])
            result.written.push_back({ FileRole::StyleBackup, int(i) + 1,
                fileName(patch::styleBackupPathOf(*oldName, options.backupFolder)) });
    }
    const patch::SideFiles files = patch::sideFilesOf(path, options.backupFolder);
    if (options.backupCg15)
        result.written.push_back({ FileRole::Cg15Backup, 0, fileName(files.backup) });
    if (result.outcome == Outcome::Patched)
        result.written.push_back({ FileRole::Patched, 0, fileName(path) });
    else
        result.written.push_back({ FileRole::Temp, 0, fileName(files.temp) });
    result.edits = std::move(request.plan);
    return result;
}

Result Session::createFpa(const PatchOptions& options) const
{
    if (!canCreateFpa())
        return { Outcome::NothingForFpa, messageOf(Outcome::NothingForFpa), {}, {} };
    std::vector<patch::Edit> edits = patch::buildPlan(planInputs(options, false));
    if (!cg15::layoutIsSafe(cg15Layout()))
        throw layoutRefused(cg15FileName_, Step::Scripting);
    const std::string scriptName = fpa::fileName(options.multiFont.has_value(), options.blankScreen);
    const std::string written = onFile(inFolder(options.scriptFolder, scriptName), Step::Scripting, [&] {
        std::vector<FileIdentity> inputs = otherInputs(options);
        inputs.push_back(cg15Identity_);
        return fpa::write(cg15Layout(), cg15_.firmwareName, edits, options.scriptFolder, inputs);
    });
    Result result { Outcome::FpaCreated, messageOf(Outcome::FpaCreated), std::move(edits), {} };
    result.written.push_back({ FileRole::Script, 0, fileName(written) });
    return result;
}

} // namespace tw::commands
