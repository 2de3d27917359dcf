#include "patch/restore.h"

#include "fileio/error.h"
#include "fileio/file.h"
#include "patch/in_place.h"
#include "patch/patch_errors.h"

#include <cstring>
#include <vector>

namespace tw::patch
{
namespace
{

constexpr size_t compareChunk = size_t(1) << 20;

// The staged copy holds exactly the bytes of `backup`.
bool copiedExactly(const InputFile& backup, const StagedBytes& copy, int64_t size)
{
    std::vector<uint8_t> a(compareChunk);
    std::vector<uint8_t> b(compareChunk);
    for (int64_t at = 0; at < size; at += int64_t(compareChunk)) {
        const size_t n = size_t(std::min<int64_t>(int64_t(compareChunk), size - at));
        backup.readAt(at, { a.data(), n });
        copy.readAt(at, { b.data(), n });
        if (std::memcmp(a.data(), b.data(), n) != 0)
            return false;
    }
    return true;
}

} // namespace

void restoreFrom(const InputFile& backup, const FileIdentity& checked, const cg15::Layout& checkedLayout,
    const InputFile& current, const std::string& name, const FileIdentity& loaded)
{
    if (backup.identity() != checked)
        throw errors::backupChanged(backup.path());
    if (checked.sameFileAs(loaded))
        throw Error::outputIsInput(name);
    if (checked.size != loaded.size)
        throw errors::backupNotWhole(backup.path());
    // The ".Bak" is as `checked` recorded it, so its tables are where its
    // check found them.
    if (!cg15::layoutIsOrdered(checkedLayout.offsets, checkedLayout.fileSize))
        throw errors::layoutBroken(backup.path());

    tw::Replacement replacement = tw::Replacement::begin(current, name, loaded);
    StagedBytes copy = replacement.staged();
    copy.copyWholeOf(backup);
    // The ".Bak" is still the file that was checked, under its name too: a
    // file put under the name meanwhile is not what the user asked back.
    const auto backupAsChecked = [&] {
        const auto atName = identityAt(backup.path());
        return backup.identity() == checked && atName && *atName == checked;
    };
    if (copy.written() != checked.size || !copiedExactly(backup, copy, checked.size) || !backupAsChecked())
        throw errors::backupChanged(backup.path());

    Outputs none;
    switch (replacement.commit(none, std::nullopt, backupAsChecked)) {
    case tw::Replacement::Ending::Done:
        return;
    case tw::Replacement::Ending::Changed:
        if (!backupAsChecked())
            throw errors::backupChanged(backup.path());
        throw Error::fileChanged();
    case tw::Replacement::Ending::KeptAsTemp:
    case tw::Replacement::Ending::NotReplaced:
        break;
    }
    throw Error::cannotCreate(name, 0);
}

} // namespace tw::patch
