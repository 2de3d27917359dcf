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

void writeStyleBackup(const InputFile& cg15, const Edit& body, const cg15::Text21& oldName,
                      const std::optional<std::string>& folder)
{
    spcolour::Body oldBody{};
    cg15.readAt(body.offset, oldBody);
    StagedFile backup = StagedFile::create(styleBackupPathOf(oldName, folder));
    backup.write(spcolour::styleBackup(oldName, oldBody));
    backup.commit();
}

// The ".Bak" copy. Where the CG15 file is about to be replaced, the backup
// can simply keep the old file under a second name: after the replacement it
// is the only name of the untouched old bytes, with no copy and no sync.
void writeCg15Backup(const InputFile& cg15, const SideFiles& files, const FileIdentity& identity, bool mayLink)
{
    if (mayLink) {
        if (auto link = StagedFile::createLink(files.target, identity, files.backup)) {
            link->commit();
            return;
        }
    }
    StagedFile backup = StagedFile::create(files.backup);
    backup.copyFrom(cg15, 0, identity.size);
    backup.commit();
}

}  // namespace

InPlaceRequest requestFor(const InputFile& cg15, std::string fileName, const FileIdentity& loaded,
                          const cg15::Offsets& offsets, std::vector<Edit> plan)
{
    InPlaceRequest r;
    r.cg15 = &cg15;
    r.cg15FileName = std::move(fileName);
    r.loadedIdentity = loaded;
    r.offsets = offsets;
    r.plan = std::move(plan);
    return r;
}

namespace {
std::string inFolder(const std::optional<std::string>& folder, const std::string& name)
{
    return folder ? *folder + "/" + name : name;
}
}  // namespace

SideFiles sideFilesOf(const std::string& cg15FileName, const std::optional<std::string>& backupFolder)
{
    const std::string target = resolvedPath(cg15FileName);
    std::string backup = withExtension(target, ".Bak");
    if (backupFolder)
        backup = inFolder(backupFolder, backup.substr(backup.find_last_of('/') + 1));
    return {target, backup, withExtension(target, ".tmp")};
}

std::string styleBackupPathOf(const cg15::Text21& oldName, const std::optional<std::string>& backupFolder)
{
    return inFolder(backupFolder, spcolour::styleBackupFileName(oldName));
}

Replacement patchInPlace(const InPlaceRequest& r)
{
    const InputFile& cg15 = *r.cg15;
    const FileIdentity now = cg15.identity();
    if (now != r.loadedIdentity || !sameFileOnDisk(r.cg15FileName, now))
        throw Refusal(refusal::fileChanged);
    if (!cg15::layoutIsOrdered(r.offsets, now.size))
        throw Refusal(refusal::layoutBroken);

    const SideFiles files = sideFilesOf(r.cg15FileName, r.backupFolder);
    StagedFile patched = StagedFile::create(files.temp);
    int64_t at = 0;
    for (const Edit& edit : r.plan) {
        patched.copyFrom(cg15, at, edit.offset - at);
        if (edit.kind == EditKind::StyleBody) {
            if (const auto& oldName = r.styleBackups[size_t(edit.slot - 1)])
                writeStyleBackup(cg15, edit, *oldName, r.backupFolder);
        }
        patched.write(edit.bytes);
        at = edit.end();
    }
    patched.copyFrom(cg15, at, now.size - at);
    if (patched.written() != now.size)
        throw Error(text::streamWriteError);
    patched.takeAttributesOf(cg15);
    patched.finish();
    // Once more, now that the pass is done: a file written behind our back
    // while we read it is not replaced by a mix of old and new.
    if (cg15.identity() != now)
        throw Refusal(refusal::fileChanged);

    // A read-only firmware file is never replaced, even where the folder
    // would allow the rename (or the process is root).
    const bool replaceable = isWritable(files.target);
    if (r.backupCg15)
        writeCg15Backup(cg15, files, now, replaceable);
    if (replaceable && patched.moveTo(files.target))
        return Replacement::Replaced;
    // The old file stays in use: its backup must be a copy of its own.
    if (r.backupCg15 && replaceable)
        writeCg15Backup(cg15, files, now, false);
    if (!patched.moveTo(files.temp))
        throw Error(text::unableToCreate(files.temp));
    return Replacement::TempKept;
}

}  // namespace tw::patch
