#include "patch/patch_errors.h"

#include <cerrno>

namespace tw::patch::errors
{

Error layoutBroken(const std::string& file)
{
    return Error::raised(Error::Kind::Declined, PatchReason::LayoutBroken, file, 0);
}

Error editCoversLoaded(const cg15::LoadedSpan& field, const char* editKey, int slot)
{
    PatchReason reason = PatchReason::EditCoversHeader;
    switch (field.field) {
    case cg15::LoadedField::Header:
        break;
    case cg15::LoadedField::Marker:
        reason = PatchReason::EditCoversMarker;
        break;
    case cg15::LoadedField::FirmwareName:
        reason = PatchReason::EditCoversFirmwareName;
        break;
    }
    return Error::raised(Error::Kind::Declined, reason, {}, 0, { editKey, field.from, slot });
}

Error backupNotWhole(const std::string& backup)
{
    return Error::raised(Error::Kind::Declined, PatchReason::BackupNotWhole, backup, 0);
}

Error backupChanged(const std::string& backup)
{
    return Error::raised(Error::Kind::Declined, PatchReason::BackupChanged, backup, 0);
}

Error scriptChanged(const std::string& script)
{
    return Error::raised(Error::Kind::Declined, PatchReason::ScriptChanged, script, 0);
}

Error keptTempStands(const std::string& temp)
{
    return Error::raised(Error::Kind::CannotCreate, PatchReason::KeptTempStands, temp, EACCES);
}

} // namespace tw::patch::errors
