#include "commands/restore.h"

#include "fileio/error.h"
#include "patch/in_place.h"
#include "patch/restore.h"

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
    // Opened first, so that a missing file is named as every command names it.
    InputFile target = onFile(cg15, "", [&] { return InputFile::open(cg15); });
    const patch::SideFiles files = onFile(cg15, "", [&] { return patch::sideFilesOf(cg15, backupFolder); });
    Cg15File backup = requireCg15(files.backup);
    if (target.identity().sameFileAs(backup.identity))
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
    std::string backupName;
    {
        // The checks that have words of their own; the replacement repeats
        // what it relies on.
        const Pair pair = openPair(cg15, backupFolder);
        backupName = pair.files.backup;
        if (!isWritable(pair.files.target))
            throw Failure(text::unableToCreate(cg15), fileName(cg15), "cannot restore", std::strerror(EACCES));
    }
    try {
        onFile(cg15, "the restored file", [&] { patch::replaceWithCopyOf(cg15, backupName); });
    } catch (const Failure& f) {
        // The patch's refusals speak of a patch; say what they mean here.
        const std::string text = f.what();
        if (text == patch::refusal::fileChanged)
            throw Failure(text, fileName(cg15), "it changed while it was being restored; nothing was restored");
        if (text == patch::refusal::fileInUse)
            throw Failure(text, fileName(cg15), "another program holds it open; nothing was restored");
        throw;
    }
    Result result { Outcome::Restored, "", {}, {} };
    result.written.push_back({ FileRole::Restored, 0, fileName(cg15) });
    return result;
}

} // namespace tw::commands
