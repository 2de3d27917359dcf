#include "fileio/replacement.h"

#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/paths.h"
#include "fileio/staging_names.h"

namespace tw
{
namespace
{

bool sameFileOnDisk(const std::string& path, const FileIdentity& held)
{
    const auto found = identityAt(path);
    return found && found->sameFileAs(held);
}

// The outputs take their names after the new file took its place; one
// refused puts the new file's place back too. Then one sync of each folder
// makes every name last.
void placeWith(StagedFile& placed, Outputs& outputs, const std::string& folder)
{
    try {
        outputs.place();
    } catch (...) {
        (void)placed.undo();
        throw;
    }
    outputs.settle(folder);
    placed.settle();
}

} // namespace

Replacement Replacement::begin(const InputFile& file, const std::string& name, const FileIdentity& loaded)
{
    if (file.identity() != loaded || !sameFileOnDisk(name, loaded))
        throw Refused { Obstacle::Changed };
    const auto target = resolvedPath(name);
    if (!target)
        throw Error::cannotCreate(name, errno);
    if (!sameFileOnDisk(*target, loaded))
        throw Refused { Obstacle::Changed };
    WriteExclusion::Holder holder {};
    auto hold = WriteExclusion::take(file, &holder);
    if (!hold)
        throw Refused { holder == WriteExclusion::Holder::Lock ? Obstacle::HeldByLock : Obstacle::HeldByWriter };
    // Whatever was written before the hold began shows here.
    if (file.identity() != loaded || !hold->undisturbed())
        throw Refused { Obstacle::Changed };
    staging::sweepFolder(folderOf(*target));
    return Replacement(file, *target, loaded, std::move(*hold), StagedFile::create(*target));
}

Replacement::Replacement(
    const InputFile& file, std::string target, const FileIdentity& loaded, WriteExclusion hold, StagedFile staged)
    : file_(&file)
    , target_(std::move(target))
    , loaded_(loaded)
    , hold_(std::move(hold))
    , staged_(std::make_unique<StagedFile>(std::move(staged)))
{
}

bool Replacement::stillLoaded() const
{
    return file_->identity() == loaded_ && hold_->undisturbed();
}

Replacement::Outcome Replacement::commit(
    Outputs& outputs, const std::optional<std::string>& tempName, const std::function<bool()>& sourcesUnchanged)
{
    StagedFile& staged = *staged_;
    staged.takeAttributesOf(*file_);
    outputs.finish(&staged);
    if (tempName)
        outputs.check(*tempName);

    faults::shouldFail(faults::Op::Replace);
    // Once more, now that everything is read: a file written, truncated or
    // renamed away meanwhile is not replaced by a mix of old and new.
    if (!stillLoaded() || !sameFileOnDisk(target_, loaded_) || (sourcesUnchanged && !sourcesUnchanged()))
        return Outcome::Changed;

    // From the exchange to the last output's name, a signal waits: the
    // files change together.
    const staging::Critical critical;
    // A read-only file is never replaced, even where the folder would allow
    // the rename (or the process is root).
    if (isWritable(target_)) {
        // Checked again once the swap is made: a writer that got in since
        // the check above finds the old file back in place.
        switch (staged.replace(
            target_, loaded_, [&] { return hold_->undisturbed(); }, StagedFile::OldFile::KeepUntilSettled)) {
        case StagedFile::Swap::Done:
            placeWith(staged, outputs, folderOf(target_));
            return Outcome::Done;
        case StagedFile::Swap::Mismatch:
            return Outcome::Changed;
        case StagedFile::Swap::Refused:
            break;
        }
    }
    if (!tempName)
        return Outcome::Refused;
    outputs.check(*tempName);
    if (!staged.place(*tempName))
        throw Error::cannotCreate(*tempName, errno);
    placeWith(staged, outputs, folderOf(*tempName));
    return Outcome::KeptAsTemp;
}

} // namespace tw
