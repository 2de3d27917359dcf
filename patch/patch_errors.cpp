#include "patch/patch_errors.h"

namespace tw::patch::errors
{

Error layoutBroken(const std::string& file)
{
    return Error::raised(Error::Kind::Declined, PatchReason::LayoutBroken, file, 0);
}

Error backupNotWhole(const std::string& backup)
{
    return Error::raised(Error::Kind::Declined, PatchReason::BackupNotWhole, backup, 0);
}

Error backupChanged(const std::string& backup)
{
    return Error::raised(Error::Kind::Declined, PatchReason::BackupChanged, backup, 0);
}

} // namespace tw::patch::errors
