#include "commands/session.h"

#include "commands/command_errors.h"
#include "commands/error_words.h"
#include "commands/verify.h"
#include "patch/fpa.h"
#include "patch/fpa_undo.h"
#include "patch/in_place.h"
#include "patch/multifont.h"
#include "patch/plan_fit.h"
#include "texts/texts.h"

#include <algorithm>

namespace tw::commands
{
namespace
{

// A MultiFont data file that is there but unusable is refused by its name.
Failure notMultiFont(const std::string& path)
{
    return failureOf(errors::notMultiFont(path), path);
}

Failure multiFontTooShort(const InputFile& file)
{
    return failureOf(errors::multiFontTooShort(file.path(), file.size(), multifont::usableLength), file.path());
}

// Opened once: a missing or unreadable file tells why, and the bytes checked
// are the bytes a patch writes.
InputFile openMultiFont(const std::string& path)
{
    InputFile file = onFile(path, [&] { return InputFile::open(path); });
    if (!multifont::hasSignature(file))
        throw notMultiFont(path);
    return file;
}

// The patch bytes of a file that carries the signature; none for a file too
// short to hold them.
std::optional<multifont::Data> dataOf(const InputFile& file)
{
    if (file.size() < multifont::usableLength)
        return std::nullopt;
    return onFile(file.path(), [&] { return multifont::readData(file); });
}

// A plan whose edits overlap, lie past the end of the CG15 file or cover
// what its load reads, refused by the file's name before anything is
// written; `step` is the command that refuses it.
void checkFits(const cg15::Layout& layout, const std::vector<patch::Edit>& edits, const std::string& path, Step step)
{
    onFile(path, step, [&] { patch::checkPlanFits(layout, edits); });
}

} // namespace

// The folder's MultiFont data file. One that is not there is told by its
// name alone, "MultiFontInfo.Data", as the name the user knows it by.
InputFile Session::openFromFolder() const
{
    const std::string path = inFolder(folder_, multifont::fileName);
    try {
        return openMultiFont(path);
    } catch (const Failure& failure) {
        if (failure.kind() != Error::Kind::CannotOpen || failure.errorNumber() == 0)
            throw;
        throw failureOf(Error::cannotOpen(multifont::fileName, failure.errorNumber()), path);
    }
}

bool Session::findMultiFont()
{
    multiFontStream_.reset();
    multiFontData_.reset();
    whyNoMultiFont_.clear();
    try {
        multiFontStream_ = openFromFolder();
        multiFontData_ = dataOf(*multiFontStream_);
    } catch (const Error& e) {
        // Missing, unreadable or no MultiFont data file: not available.
        multiFontStream_.reset();
        multiFontData_.reset();
        whyNoMultiFont_
            = texts::multiFontGreyed(folder_ == "." ? std::string() : pathName(folder_).text, describe(e).line());
    }
    return multiFontLoaded();
}

void Session::loadMultiFont(const std::string& path)
{
    multiFontStream_.reset();
    multiFontData_.reset();
    InputFile file = openMultiFont(path);
    multiFontData_ = dataOf(file);
    multiFontStream_ = std::move(file);
}

// The bytes of the MultiFont file held; without one, the folder's file is
// loaded now, and a file that cannot be used is refused by its name.
multifont::Data Session::multiFontData() const
{
    if (!multiFontStream_) {
        const InputFile file = openFromFolder();
        if (const auto data = dataOf(file))
            return *data;
        throw multiFontTooShort(file);
    }
    if (!multiFontData_)
        throw multiFontTooShort(*multiFontStream_);
    return *multiFontData_;
}

bool Session::anySlotLoaded() const
{
    return std::any_of(slotLoaded_.begin(), slotLoaded_.end(), [](bool loaded) { return loaded; });
}

// Everything is read before anything changes, so a file that cannot be read
// leaves the file loaded before as it was.
Cg15Load Session::loadCg15(const std::string& path, InputFile::Hold hold)
{
    Cg15Load load = commands::loadCg15(path, hold);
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

// loadStyle throws before the slot is touched. Slot numbers start at 1 and index() does not check
// them: slot 3 is element 2 of each array, and 0 would lie outside them.
Outcome Session::loadSlot(int k, const std::string& path)
{
    StyleLoad load = loadStyle(path);
    const size_t i = index(k);
    if (load.outcome != Outcome::Loaded) {
        slotStream_[i].reset();
        slotLoaded_[i] = false;
        return load.outcome;
    }
    // The stream stays open beside the copied style: planInputs takes the body and name from the
    // copy, and otherInputs takes the file's identity from the stream.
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

// Looks at no flag, so it also closes a stream that loadCg15 kept for a file that was no CG15
// file, which resetCg15 passes over.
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
        in.multiFont = multiFontData();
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
    if (options.multiFont && multiFontStream_)
        inputs.push_back(multiFontStream_->identity());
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
    checkFits(cg15Layout(), edits, cg15FileName_, Step::Patching);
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
        return Result::of(Outcome::NothingToPatch);
    const std::string& path = cg15FileName_;
    auto request = patch::requestFor(
        *cg15Stream_, path, cg15Identity_, cg15Layout(), patch::buildPlan(planInputs(options, options.storeNames)));
    request.backupCg15 = options.backupCg15;
    request.backupFolder = options.backupFolder;
    request.folder = folderOf(options);
    request.otherInputs = otherInputs(options);
    for (size_t i = 0; i < slotLoaded_.size(); ++i) {
        if (slotLoaded_[i] && options.styleBackup[i])
            request.styleBackups[i] = cg15_.styleName[i];
    }
    const patch::InPlaceResult patched = onFile(path, Step::Patching, [&] { return patch::patchInPlace(request); });
    std::optional<Verdict> verdict;
    std::optional<Failure> verifyFailure;
    if (options.verify) {
        try {
            verdict = verdictOn(patched.written.back().path);
        } catch (const Failure& failure) {
            verifyFailure = failure;
        }
    }
    cg15Stream_.reset();

    Result result;
    result.outcome = patched.outcome == Replacement::Ending::Done ? Outcome::Patched : Outcome::KeptAsTemp;
    result.message = messageOf(result.outcome);
    for (const patch::WrittenPath& w : patched.written)
        result.written.push_back({ w.role, w.slot, pathName(w.path), w.sameButCaseAs });
    result.edits = std::move(request.plan);
    result.verdict = std::move(verdict);
    result.verifyFailure = std::move(verifyFailure);
    return result;
}

// The file a patch wrote against the CG15 file still held open: its old
// bytes, whatever now stands under its name. The new styles are named by
// the slots' files.
Verdict Session::verdictOn(const std::string& patchedPath) const
{
    const InputFile patched = onFile(patchedPath, [&] { return InputFile::open(patchedPath); });
    std::vector<KnownStyle> styles;
    for (size_t i = 0; i < slotLoaded_.size(); ++i) {
        if (slotLoaded_[i] && slotStream_[i])
            styles.push_back({ pathName(slotStream_[i]->path()), slotStyle_[i].body() });
    }
    return compare(patched, pathName(patchedPath), *cg15Stream_, cg15_, pathName(cg15FileName_), styles);
}

Result Session::createFpa(const PatchOptions& options) const
{
    if (!canCreateFpa())
        return Result::of(Outcome::NothingForFpa);
    std::vector<patch::Edit> edits = patch::buildPlan(planInputs(options, false));
    checkFits(cg15Layout(), edits, cg15FileName_, Step::Scripting);
    const std::string scriptName = fpa::fileName(options.multiFont, options.blankScreen);
    const std::string folder = folderOf(options);
    // The undo takes the bytes the loaded file holds now.
    const InputFile* undoFrom = options.undo && cg15Stream_ ? &*cg15Stream_ : nullptr;
    const std::string written = onFile(inFolder(folder, scriptName), Step::Scripting, [&] {
        std::vector<FileIdentity> inputs = otherInputs(options);
        inputs.push_back(cg15Identity_);
        return fpa::write(cg15Layout(), cg15_.firmwareName, edits, folder, inputs, undoFrom);
    });
    Result result = Result::of(Outcome::FpaCreated);
    result.edits = std::move(edits);
    result.written.push_back({ FileRole::Script, 0, pathName(written) });
    if (undoFrom != nullptr)
        result.written.push_back({ FileRole::Script, 0, pathName(inFolder(folder, fpa::undoFileName(written))) });
    return result;
}

} // namespace tw::commands
