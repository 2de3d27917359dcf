#include "patch/restore.h"

#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/file.h"
#include "patch/in_place.h"

namespace tw::patch
{

void replaceWithCopyOf(const std::string& target, const std::string& source)
{
    const InputFile from = InputFile::open(source);
    const FileIdentity sourceOpened = from.identity();
    const InputFile old = InputFile::open(target);
    const FileIdentity opened = old.identity();
    const auto resolved = resolvedPath(target);
    if (!resolved || from.identity().sameFileAs(opened))
        throw Error(text::unableToCreate(target));
    const auto atName = identityAt(*resolved);
    if (!atName || !atName->sameFileAs(opened))
        throw Refusal(refusal::fileChanged);
    if (!isWritable(*resolved))
        throw Error(text::unableToCreate(target));

    const auto hold = WriteExclusion::take(old);
    if (!hold)
        throw Refusal(refusal::fileInUse);
    StagedFile copy = StagedFile::create(*resolved);
    copy.copyWholeOf(from);
    copy.takeAttributesOf(old);
    copy.finish();
    faults::shouldFail(faults::Op::Replace);
    if (old.identity() != opened || !hold->undisturbed() || from.identity() != sourceOpened)
        throw Refusal(refusal::fileChanged);
    switch (copy.replace(*resolved, opened, [&] { return hold->undisturbed(); })) {
    case StagedFile::Swap::Done:
        return;
    case StagedFile::Swap::Mismatch:
        throw Refusal(refusal::fileChanged);
    case StagedFile::Swap::Refused:
        throw Error(text::unableToCreate(target));
    }
}

} // namespace tw::patch
