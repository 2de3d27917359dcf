#include "patch/in_place.h"

#include "fileio/error.h"
#include "fileio/faults.h"
#include "spcolour/spcolour.h"

namespace tw::patch
{
namespace
{

bool sameFileOnDisk(const std::string& path, const FileIdentity& held)
{
    const auto found = identityAt(path);
    return found && found->sameFileAs(held);
}

void writeStyleBackup(const InputFile& cg15, const Edit& body, const std::string& path, const cg15::Text21& oldName)
{
    spcolour::Body oldBody {};
    cg15.readAt(body.offset, oldBody);
    StagedFile backup = StagedFile::create(path);
    backup.write(spcolour::styleBackup(oldName, oldBody));
    backup.commit();
}

// Every name the patch will write, checked before anything is written: none
// may be the CG15 file itself or a write-protected file.
void checkOutputNames(const InPlaceRequest& r, const SideFiles& files, const FileIdentity& cg15)
{
    checkOutputName(files.temp, &cg15);
    if (r.backupCg15)
        checkOutputName(files.backup, &cg15);
    for (const auto& oldName : r.styleBackups) {
        if (oldName)
            checkOutputName(styleBackupPathOf(*oldName, r.backupFolder), &cg15);
    }
}

// The patched file: the whole loaded file (a clone where the file system
// can, else an in-kernel copy: the cheapest whole copy, since the unchanged
// bytes are nearly all of it), then the plan's edits written over it in
// file order, with the style backups on the way. The same bytes as a
// forward pass of copies and edits, at the cost of one copy.
void assemble(const InPlaceRequest& r, StagedFile& patched)
{
    const InputFile& cg15 = *r.cg15;
    patched.copyWholeOf(cg15);
    if (patched.written() != r.loadedIdentity.size)
        throw Error(text::streamWriteError);
    for (const Edit& edit : r.plan) {
        if (edit.kind == EditKind::StyleBody) {
            if (const auto& oldName = r.styleBackups[size_t(edit.slot - 1)])
                writeStyleBackup(cg15, edit, styleBackupPathOf(*oldName, r.backupFolder), *oldName);
        }
        patched.writeAt(edit.offset, edit.bytes);
    }
}

// The ".Bak" takes its name only once it is known to hold the loaded bytes.
template <typename Check> void writeCg15Backup(const InputFile& cg15, const SideFiles& files, Check stillLoaded)
{
    StagedFile backup = StagedFile::create(files.backup);
    backup.limitPermissionsTo(cg15); // before a byte is in it
    backup.copyWholeOf(cg15);
    backup.finish();
    if (!stillLoaded())
        throw Refusal(refusal::fileChanged);
    // Beside the CG15 file, the replacement's sync of the folder makes the
    // name last too: one sync fewer.
    const bool besideIt = folderOf(files.backup) == folderOf(files.target);
    backup.commit(besideIt ? StagedFile::FolderSync::Later : StagedFile::FolderSync::Now);
}

// A ".tmp" of an earlier refused run must not stay beside the patched file,
// where it could be flashed by mistake.
void removeStaleTemp(const SideFiles& files)
{
    if (isRegularFile(files.temp))
        (void)deleteFile(files.temp);
}

} // namespace

InPlaceRequest requestFor(const InputFile& cg15, std::string fileName, const FileIdentity& loaded,
    const cg15::Layout& layout, std::vector<Edit> plan)
{
    InPlaceRequest r;
    r.cg15 = &cg15;
    r.cg15FileName = std::move(fileName);
    r.loadedIdentity = loaded;
    r.layout = layout;
    r.plan = std::move(plan);
    return r;
}

SideFiles sideFilesOf(const std::string& cg15FileName, const std::optional<std::string>& backupFolder)
{
    const auto target = resolvedPath(cg15FileName);
    if (!target)
        throw Error(text::unableToCreate(cg15FileName));
    std::string backup = withExtension(*target, ".Bak");
    if (backupFolder)
        backup = inFolder(*backupFolder, lastComponentOf(backup));
    return { *target, backup, withExtension(*target, ".tmp") };
}

std::string styleBackupPathOf(const cg15::Text21& oldName, const std::optional<std::string>& backupFolder)
{
    const std::string name = spcolour::styleBackupFileName(oldName);
    return backupFolder ? inFolder(*backupFolder, name) : name;
}

Replacement patchInPlace(const InPlaceRequest& r)
{
    const InputFile& cg15 = *r.cg15;
    const FileIdentity& loaded = r.loadedIdentity;
    if (cg15.identity() != loaded || !sameFileOnDisk(r.cg15FileName, loaded))
        throw Refusal(refusal::fileChanged);
    cg15::Layout layout = r.layout;
    layout.fileSize = loaded.size;
    if (!cg15::layoutIsSafe(layout))
        throw Refusal(refusal::layoutBroken);
    const SideFiles files = sideFilesOf(r.cg15FileName, r.backupFolder);
    if (!sameFileOnDisk(files.target, loaded))
        throw Refusal(refusal::fileChanged);
    checkOutputNames(r, files, loaded);

    const auto hold = WriteExclusion::take(cg15);
    if (!hold)
        throw Refusal(refusal::fileInUse);
    // Whatever was written before the hold began shows here.
    const auto stillLoaded = [&] { return cg15.identity() == loaded && hold->undisturbed(); };
    if (!stillLoaded())
        throw Refusal(refusal::fileChanged);

    StagedFile patched = StagedFile::create(files.temp);
    try {
        assemble(r, patched);
    } catch (const Refusal&) {
        throw;
    } catch (const Error&) {
        // A file cut short under the pass fails its reads: say why.
        if (!stillLoaded())
            throw Refusal(refusal::fileChanged);
        throw;
    }
    patched.takeAttributesOf(cg15);
    patched.finish();
    if (r.backupCg15)
        writeCg15Backup(cg15, files, stillLoaded);

    faults::shouldFail(faults::Op::Replace);
    // Once more, now that everything is read: a file written, truncated or
    // renamed away meanwhile is not replaced by a mix of old and new.
    if (!stillLoaded() || !sameFileOnDisk(files.target, loaded))
        throw Refusal(refusal::fileChanged);

    // A read-only firmware file is never replaced, even where the folder
    // would allow the rename (or the process is root).
    if (isWritable(files.target)) {
        // Checked again once the swap is made: a writer that got in since
        // the check above finds the old file back in place.
        switch (patched.replace(files.target, loaded, [&] { return hold->undisturbed(); })) {
        case StagedFile::Swap::Done:
            removeStaleTemp(files);
            return Replacement::Replaced;
        case StagedFile::Swap::Mismatch:
            throw Refusal(refusal::fileChanged);
        case StagedFile::Swap::Refused:
            break;
        }
    }
    checkOutputName(files.temp, &loaded);
    if (!patched.moveTo(files.temp))
        throw Error(text::unableToCreate(files.temp));
    return Replacement::TempKept;
}

} // namespace tw::patch
