#include "commands/restore.h"

#include "fileio/error.h"
#include "patch/in_place.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tw::commands
{
namespace
{

// Runs of differing bytes closer than this are shown as one.
constexpr int64_t joinGap = 16;

struct Pair {
    Cg15File backup;
    InputFile target;
    patch::SideFiles files;
};

Pair openPair(const std::string& cg15, const std::optional<std::string>& backupFolder)
{
    const patch::SideFiles files = patch::sideFilesOf(cg15, backupFolder);
    InputFile target = onFile(cg15, "", [&] { return InputFile::open(cg15); });
    Cg15File backup = requireCg15(files.backup);
    const FileIdentity a = target.identity();
    const FileIdentity b = backup.identity;
    if (a.device == b.device && a.inode == b.inode)
        throw Failure(text::unableToCreate(cg15), fileName(cg15), "cannot restore",
            "its backup " + fileName(files.backup).text + " is the file itself");
    return { std::move(backup), std::move(target), files };
}

std::vector<uint8_t> readAll(const InputFile& file, const std::string& path, int64_t size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    onFile(path, "", [&] { file.readAt(0, bytes); });
    return bytes;
}

} // namespace

RestorePlan planRestore(const std::string& cg15, const std::optional<std::string>& backupFolder)
{
    const Pair pair = openPair(cg15, backupFolder);
    RestorePlan plan;
    plan.backup = fileName(pair.files.backup);
    plan.sizeNow = pair.target.size();
    plan.sizeRestored = pair.backup.identity.size;
    const std::vector<uint8_t> now = readAll(pair.target, cg15, plan.sizeNow);
    const std::vector<uint8_t> restored = readAll(pair.backup.file, pair.files.backup, plan.sizeRestored);
    const size_t shared = std::min(now.size(), restored.size());
    for (size_t i = 0; i < shared;) {
        if (now[i] == restored[i]) {
            ++i;
            continue;
        }
        size_t end = i + 1;
        for (size_t equal = 0; end < shared && equal < size_t(joinGap); ++end) {
            if (now[end] == restored[end]) {
                ++equal;
            } else {
                equal = 0;
            }
        }
        // Drop the equal bytes the run ended on.
        while (end > i && now[end - 1] == restored[end - 1])
            --end;
        plan.changes.push_back(
            { int64_t(i), { now.begin() + i, now.begin() + end }, { restored.begin() + i, restored.begin() + end } });
        i = end;
    }
    return plan;
}

Result restoreCg15(const std::string& cg15, const std::optional<std::string>& backupFolder)
{
    const Pair pair = openPair(cg15, backupFolder);
    const std::string& target = pair.files.target;
    // As the patch: a read-only firmware file is never replaced.
    if (!isWritable(target))
        throw Failure(text::unableToCreate(cg15), fileName(cg15), "cannot restore", std::strerror(EACCES));
    const FileIdentity before = pair.target.identity();

    onFile(cg15, "the restored file", [&] {
        StagedFile staged = StagedFile::create(target);
        staged.copyFrom(pair.backup.file, 0, pair.backup.identity.size);
        if (staged.written() != pair.backup.identity.size)
            throw Error(text::streamWriteError);
        staged.takeAttributesOf(pair.target);
        staged.finish();
        // Neither file may have changed while the copy was made.
        if (pair.backup.file.identity() != pair.backup.identity || pair.target.identity() != before)
            throw Failure(patch::refusal::fileChanged, fileName(cg15),
                "it or its backup changed while it was being restored; nothing was restored");
        errno = 0;
        if (!staged.moveTo(target))
            throw Error(text::unableToCreate(target));
    });
    Result result { Outcome::Restored, "", {}, {} };
    result.written.push_back({ FileRole::Restored, 0, fileName(cg15) });
    return result;
}

} // namespace tw::commands
