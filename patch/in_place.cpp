#include "patch/in_place.h"

#include "fileio/error.h"
#include "spcolour/spcolour.h"

#include <sys/stat.h>

namespace tw::patch {
namespace {

bool sameFileOnDisk(const std::string& path, const FileIdentity& held)
{
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && st.st_dev == held.device && st.st_ino == held.inode;
}

void writeStyleBackup(const InputFile& cg15, const Edit& body, const cg15::Text21& oldName)
{
    spcolour::Body oldBody{};
    cg15.readAt(body.offset, oldBody);
    StagedFile backup = StagedFile::create(spcolour::styleBackupFileName(oldName));
    backup.write(spcolour::styleBackup(oldName, oldBody));
    backup.commit();
}

}  // namespace

SideFiles sideFilesOf(const std::string& cg15FileName)
{
    const std::string target = resolvedPath(cg15FileName);
    return {target, withExtension(target, ".Bak"), withExtension(target, ".tmp")};
}

Replacement patchInPlace(const InPlaceRequest& r)
{
    const InputFile& cg15 = *r.cg15;
    const FileIdentity now = cg15.identity();
    if (now != r.loadedIdentity || !sameFileOnDisk(r.cg15FileName, now))
        throw Refusal(refusal::fileChanged);
    if (!cg15::layoutIsOrdered(r.offsets, now.size))
        throw Refusal(refusal::layoutBroken);

    const SideFiles files = sideFilesOf(r.cg15FileName);
    if (r.backupCg15) {
        StagedFile backup = StagedFile::create(files.backup);
        backup.copyFrom(cg15, 0, now.size);
        backup.commit();
    }

    StagedFile patched = StagedFile::create(files.temp);
    int64_t at = 0;
    for (const Edit& edit : r.plan) {
        patched.copyFrom(cg15, at, edit.offset - at);
        if (edit.kind == EditKind::StyleBody) {
            if (const auto& oldName = r.styleBackups[size_t(edit.slot - 1)])
                writeStyleBackup(cg15, edit, *oldName);
        }
        patched.write(edit.bytes);
        at = edit.end();
    }
    patched.copyFrom(cg15, at, now.size - at);
    if (patched.written() != now.size)
        throw Error(text::streamWriteError);
    patched.takeAttributesOf(cg15);
    patched.finish();

    // A read-only firmware file is never replaced, even where the folder
    // would allow the rename (or the process is root).
    if (isWritable(files.target) && patched.moveTo(files.target))
        return Replacement::Replaced;
    if (!patched.moveTo(files.temp))
        throw Error(text::unableToCreate(files.temp));
    return Replacement::TempKept;
}

}  // namespace tw::patch
