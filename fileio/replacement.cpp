#include "fileio/replacement.h"

#include "fileio/attributes.h"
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

} // namespace

Replacement Replacement::begin(const InputFile& file, const std::string& name, const FileIdentity& loaded)
{
    if (file.identity() != loaded || !sameFileOnDisk(name, loaded))
        throw Error::fileChanged();
    const std::string target = resolvedPathToWrite(name);
    if (!sameFileOnDisk(target, loaded))
        throw Error::fileChanged();
    WriteExclusion::Holder holder {};
    auto hold = WriteExclusion::take(file, &holder);
    if (!hold) {
        switch (holder) {
        case WriteExclusion::Holder::Lock:
            throw Error::heldByTintwright();
        case WriteExclusion::Holder::Replacer: {
            const CommandLock::Holder who = file.lock().holder();
            throw Error::beingReplaced(name, who.name, who.pid);
        }
        case WriteExclusion::Holder::Writer:
            break;
        }
        throw Error::heldByWriter();
    }
    // Whatever was written before the hold began shows here.
    if (file.identity() != loaded || !hold->undisturbed())
        throw Error::fileChanged();
    staging::sweepFolder(folderOf(target));
    // No wider than the file while the new bytes are written; its own
    // attributes come just before the exchange.
    return { file, target, loaded, std::move(*hold), StagedFile::create(target, permissionsForReplacementOf(file)) };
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

Replacement::Ending Replacement::commit(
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
        return Ending::Changed;

    // From the first output's name to the exchange, a signal waits: the
    // files change together.
    const staging::Critical critical;
    // The outputs take their names first, the new file its place last: the
    // old bytes stand under a name of their own (the ".Bak", the style
    // backups) before the file that held them is replaced, so a process
    // killed in between never leaves them only under a staging name, which
    // a later command removes. A replacement that does not happen puts the
    // outputs' names back. The set's record says which file is replaced, so
    // that a run killed once it is keeps its outputs.
    outputs.replacing(staged, target_, loaded_, tempName.value_or(std::string()));
    outputs.place();
    try {
        // A read-only file is never replaced, even where the folder would
        // allow the rename (or the process is root).
        if (isWritable(target_)) {
            // Checked again once the swap is made: a writer that got in since
            // the check above finds the old file back in place.
            switch (staged.replace(
                target_, loaded_, [&] { return hold_->undisturbed(); }, StagedFile::OldFile::KeepUntilSettled)) {
            case StagedFile::Swap::Done:
                // One sync of each folder makes every name last: the
                // outputs' and the new file's.
                outputs.settle(folderOf(target_));
                return Ending::Done;
            case StagedFile::Swap::Mismatch:
                outputs.undo();
                return Ending::Changed;
            case StagedFile::Swap::NotSwapped:
                break;
            }
        }
        if (!tempName) {
            outputs.undo();
            return Ending::NotReplaced;
        }
        outputs.check(*tempName);
        if (std::optional<Error> refused = staged.place(*tempName))
            throw std::move(*refused);
    } catch (...) {
        outputs.undo();
        throw;
    }
    outputs.settle(folderOf(*tempName));
    return Ending::KeptAsTemp;
}

} // namespace tw
