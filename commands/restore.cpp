#include "commands/restore.h"

#include "cg15/cg15_file.h"
#include "commands/command_errors.h"
#include "fileio/error.h"
#include "fileio/staging_names.h"
#include "patch/in_place.h"
#include "patch/patch_errors.h"
#include "patch/restore.h"
#include "texts/texts.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tw::commands
{
namespace
{

// Runs of differing bytes closer than this are shown as one.
constexpr int64_t joinGap = 16;
constexpr size_t readChunk = size_t(1) << 20;

// Both files held open, with the paths they came from. targetOpened is the target's identity as
// taken at opening, which restoreCg15 passes on to patch::restoreFrom.
struct Pair {
    Cg15File backup;
    InputFile target;
    FileIdentity targetOpened;
    patch::SideFiles files;
};

Pair openPair(const std::string& cg15, const std::optional<std::string>& backupFolder,
    InputFile::Hold hold = InputFile::Hold::Reading)
{
    // Opened first, so that a missing file is named as every command names it.
    // One that will be replaced is refused as a restore is.
    const Step step = hold == InputFile::Hold::Replacing ? Step::Restoring : Step::Reading;
    InputFile target = onFile(cg15, step, [&] { return InputFile::open(cg15, hold); });
    const FileIdentity opened = target.identity();
    const patch::SideFiles files = onFile(cg15, [&] { return patch::sideFilesOf(cg15, backupFolder); });
    Cg15File backup = requireCg15(files.backup);
    if (opened.sameFileAs(backup.identity))
        throw failureOf(errors::backupIsTheFile(cg15, files.backup), cg15);
    return { std::move(backup), std::move(target), opened, files };
}

// Builds the runs of differing bytes as the two files are read side by
// side, keeping only the first bytes of each run and the first runs.
class RunCollector
{
public:
    explicit RunCollector(RestorePlan& plan)
        : plan_(plan)
    {
    }

    // Takes the next n bytes of both files, the first at file offset `base`. Calls must follow on
    // from each other without gaps, because an open run, its last differing offset and the pending
    // equal bytes carry over; that way a run crossing a chunk border stays one run. The last call
    // must be followed by end(), or a run still open is lost.
    void compare(int64_t base, const uint8_t* now, const uint8_t* restored, size_t n)
    {
        size_t i = 0;
        while (i < n) {
            if (!open_) {
                // Equal stretches outside a run are skipped whole.
                const auto [a, b] = std::mismatch(now + i, now + n, restored + i);
                i = size_t(a - now);
                if (i == n)
                    break;
            }
            const int64_t at = base + int64_t(i);
            if (now[i] != restored[i]) {
                if (open_ && at - lastDiffer_ > joinGap)
                    close();
                if (!open_) {
                    open_ = true;
                    current_ = ByteChange { at, 0, {}, {} };
                }
                // The equal bytes since the last difference turn out to lie inside the run, so
                // they go in first, the same on both sides, to keep the shown bytes in file order.
                for (uint8_t equal : tail_)
                    keep(equal, equal);
                tail_.clear();
                keep(now[i], restored[i]);
                // Counts the whole run, even where keep has stopped storing bytes. Differences at
                // 100 and 116 make one run of length 17; with the second at 117, the equal byte at
                // 116 has already closed the first run.
                current_.length = at - current_.offset + 1;
                lastDiffer_ = at;
            } else if (at - lastDiffer_ >= joinGap) {
                close();
            } else {
                tail_.push_back(now[i]); // equal bytes that may yet lie inside the run
            }
            ++i;
        }
    }

    void end() { close(); }

private:
    void keep(uint8_t now, uint8_t restored)
    {
        // Both lists grow together, so byte i of one always stands against byte i of the other.
        if (current_.now.size() < RestorePlan::shownBytes) {
            current_.now.push_back(now);
            current_.restored.push_back(restored);
        }
    }

    void close()
    {
        // Equal bytes still waiting here come after the last difference, so they are dropped and
        // the run ends on a differing byte.
        tail_.clear();
        if (!open_)
            return;
        open_ = false;
        // Runs past the limit are counted but not stored, which bounds the plan's memory however
        // much the files differ.
        if (plan_.changes.size() < RestorePlan::shownChanges)
            plan_.changes.push_back(std::move(current_));
        else
            ++plan_.changesLeftOut;
    }

    RestorePlan& plan_;
    ByteChange current_;
    bool open_ = false;
    int64_t lastDiffer_ = 0;
    std::vector<uint8_t> tail_;
};

} // namespace

RestorePlan planRestore(const RestoreRequest& request)
{
    const std::string& cg15 = request.cg15;
    const std::optional<std::string>& backupFolder = request.backupFolder;
    const Pair pair = openPair(cg15, backupFolder);
    RestorePlan plan;
    plan.backup = pathName(pair.files.backup);
    plan.sizeNow = pair.target.size();
    plan.sizeRestored = pair.backup.identity.size;
    if (plan.sizeNow != plan.sizeRestored) {
        plan.refusal = texts::backupNotWhole;
        plan.refusedAs = failureOf(patch::errors::backupNotWhole(pair.files.backup), cg15, Step::Restoring);
    } else if (!pair.backup.layoutOk) {
        plan.refusal = texts::backupLayoutBroken;
        plan.refusedAs = failureOf(patch::errors::layoutBroken(pair.files.backup), cg15, Step::Restoring);
    }

    const int64_t shared = std::min(plan.sizeNow, plan.sizeRestored);
    std::vector<uint8_t> now(readChunk);
    std::vector<uint8_t> restored(readChunk);
    RunCollector runs(plan);
    for (int64_t at = 0; at < shared; at += int64_t(readChunk)) {
        const size_t n = size_t(std::min<int64_t>(int64_t(readChunk), shared - at));
        onFile(cg15, [&] { pair.target.readAt(at, { now.data(), n }); });
        onFile(pair.files.backup, [&] { pair.backup.file.readAt(at, { restored.data(), n }); });
        runs.compare(at, now.data(), restored.data(), n);
    }
    runs.end();
    return plan;
}

Result restoreCg15(const RestoreRequest& request)
{
    const std::string& cg15 = request.cg15;
    const std::optional<std::string>& backupFolder = request.backupFolder;
    // A killed patch's half-placed ".Bak" is put right before it is read,
    // once for the whole command, which then lists each folder once.
    const staging::SweepOnce oneLook;
    staging::recoverEndedRunsOnce();
    // Held to be replaced from the open on, as a patch holds it.
    const Pair pair = openPair(cg15, backupFolder, InputFile::Hold::Replacing);
    if (!isWritable(pair.files.target))
        throw failureOf(errors::notWritable(cg15), cg15);
    // The patch's refusals are told as a restore's: "nothing was restored".
    onFile(cg15, Step::Restoring, [&] {
        patch::restoreFrom(
            pair.backup.file, pair.backup.identity, pair.backup.layout(), pair.target, cg15, pair.targetOpened);
    });
    Result result = Result::of(Outcome::Restored);
    result.written.push_back({ FileRole::Restored, 0, pathName(cg15) });
    result.restoredFrom = pathName(pair.files.backup);
    return result;
}

} // namespace tw::commands
