#include "patch/in_place.h"

#include "fileio/attributes.h"
#include "fileio/error.h"
#include "fileio/outputs.h"
#include "fileio/replacement.h"
#include "patch/kept_temp.h"
#include "patch/patch_errors.h"
#include "patch/plan_fit.h"
#include "patch/style_backup_names.h"
#include "spcolour/spcolour.h"

namespace tw::patch
{
namespace
{

void stageStyleBackup(Outputs& outputs, const InputFile& cg15, const Edit& body, const std::string& path,
    const cg15::Text21& oldName, mode_t permissions)
{
    spcolour::Body oldBody {};
    cg15.readAt(body.offset, oldBody);
    outputs.stage(path, permissions).write(spcolour::styleBackup(oldName, oldBody));
}

// Where each slot's style backup goes, for the slots that keep one: named
// once, by the one rule of their names, for the check, the pass and the
// report.
using StyleBackupPaths = std::array<std::optional<std::string>, cg15::slotCount>;
struct StyleBackups {
    StyleBackupPaths paths;
    StyleBackupNames names;
};
StyleBackups styleBackupsOf(const InPlaceRequest& r)
{
    StyleBackups b;
    b.names = styleBackupNamesOf(r.styleBackups);
    for (size_t i = 0; i < b.paths.size(); ++i) {
        if (b.names[i])
            b.paths[i] = inFolder(r.backupFolder.value_or(r.folder), b.names[i]->fileName);
    }
    return b;
}

// Every name the patch will write, checked before anything is written: none
// may be an input or a write-protected file.
void checkOutputNames(
    const InPlaceRequest& r, const SideFiles& files, const StyleBackupPaths& styleBackups, const Outputs& outputs)
{
    outputs.check(files.temp);
    if (r.backupCg15)
        outputs.check(files.backup);
    for (const auto& path : styleBackups) {
        if (path)
            outputs.check(*path);
    }
}

// The patched file: the whole loaded file (a clone where the file system
// can, else an in-kernel copy: the cheapest whole copy, since the unchanged
// bytes are nearly all of it), then the plan's edits written over it in
// file order, with the style backups staged on the way. The same bytes as a
// forward pass of copies and edits, at the cost of one copy.
void assemble(const InPlaceRequest& r, const StyleBackupPaths& styleBackups, StagedBytes patched, Outputs& outputs)
{
    const InputFile& cg15 = *r.cg15;
    patched.copyWholeOf(cg15);
    if (patched.written() != r.loadedIdentity.size)
        throw Error::writeFailed(r.cg15FileName, 0);
    // Every style backup goes to one folder: who may read them is worked
    // out once.
    std::optional<mode_t> stylePermissions;
    for (const Edit& edit : r.plan) {
        if (edit.kind == EditKind::StyleBody) {
            const auto i = size_t(edit.slot - 1);
            if (const auto& path = styleBackups[i]) {
                if (!stylePermissions)
                    stylePermissions = permissionsForCopyOf(cg15, folderOf(*path));
                stageStyleBackup(outputs, cg15, edit, *path, *r.styleBackups[i], *stylePermissions);
            }
        }
        patched.writeAt(edit.offset, edit.bytes);
    }
}

// The ".Bak" is a copy of its own, readable by nobody the CG15 file keeps out.
void stageCg15Backup(const InputFile& cg15, const SideFiles& files, Outputs& outputs)
{
    outputs.stage(files.backup, permissionsForCopyOf(cg15, folderOf(files.backup))).copyWholeOf(cg15);
}

// A ".tmp" of an earlier refused run must not stay beside the patched file,
// where it could be flashed by mistake.
void removeStaleTemp(const SideFiles& files)
{
    if (isRegularFile(files.temp))
        (void)deleteFile(files.temp);
}

// The files the outputs placed, each with what it is, then the file that
// holds the patched bytes. Two slots whose old styles share a name wrote one
// file: the later slot's, as the outputs staged it.
std::vector<WrittenPath> writtenBy(const InPlaceRequest& r, const SideFiles& files, const StyleBackups& styleBackups,
    const Outputs& outputs, const std::string& patched, FileRole patchedRole)
{
    std::vector<WrittenPath> written;
    for (const std::string& path : outputs.written()) {
        WrittenPath w { FileRole::Cg15Backup, 0, path };
        if (!(r.backupCg15 && path == files.backup)) {
            w.role = FileRole::StyleBackup;
            for (size_t i = 0; i < styleBackups.paths.size(); ++i) {
                if (styleBackups.paths[i] == path) {
                    w.slot = int(i) + 1;
                    w.sameButCaseAs = styleBackups.names[i]->sameButCaseAs;
                }
            }
        }
        written.push_back(std::move(w));
    }
    written.push_back({ patchedRole, 0, patched });
    return written;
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
    const std::string target = resolvedPathToWrite(cg15FileName);
    std::string backup = withExtension(target, ".Bak");
    if (backupFolder)
        backup = inFolder(*backupFolder, lastComponentOf(backup));
    return { target, backup, withExtension(target, ".tmp") };
}

InPlaceResult patchInPlace(const InPlaceRequest& r)
{
    const InputFile& cg15 = *r.cg15;
    const FileIdentity& loaded = r.loadedIdentity;
    if (cg15.identity() != loaded)
        throw Error::fileChanged();
    cg15::Layout layout = r.layout;
    layout.fileSize = loaded.size;
    checkPlanFits(layout, r.plan, r.overLoaded);
    const SideFiles files = sideFilesOf(r.cg15FileName, r.backupFolder);
    Outputs outputs;
    outputs.addInput(loaded);
    for (const FileIdentity& input : r.otherInputs)
        outputs.addInput(input);
    // A ".tmp" kept write-protected by an earlier run of this very patch
    // may go; any other stays and stops the patch here.
    if (const auto kept = keptTempToReplace(files.temp, cg15, loaded.size, r.plan, outputs.inputs()))
        outputs.mayReplaceProtected(*kept);
    const StyleBackups styleBackups = styleBackupsOf(r);
    checkOutputNames(r, files, styleBackups.paths, outputs);

    tw::Replacement replacement = tw::Replacement::begin(cg15, r.cg15FileName, loaded);
    try {
        assemble(r, styleBackups.paths, replacement.staged(), outputs);
    } catch (const Error& e) {
        // A file cut short under the pass fails its reads: say why.
        if (e.kind() != Error::Kind::Declined && !replacement.stillLoaded())
            throw Error::fileChanged();
        throw;
    }
    if (r.backupCg15)
        stageCg15Backup(cg15, files, outputs);

    const tw::Replacement::Ending outcome = replacement.commit(outputs, files.temp);
    switch (outcome) {
    case tw::Replacement::Ending::Done:
        removeStaleTemp(files);
        return { outcome, writtenBy(r, files, styleBackups, outputs, r.cg15FileName, FileRole::Patched) };
    case tw::Replacement::Ending::KeptAsTemp:
        return { outcome, writtenBy(r, files, styleBackups, outputs, files.temp, FileRole::Temp) };
    case tw::Replacement::Ending::Changed:
    case tw::Replacement::Ending::NotReplaced:
        break;
    }
    throw Error::fileChanged();
}

} // namespace tw::patch
