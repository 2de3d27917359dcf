#include "commands/extract.h"

#include "commands/file_sums.h"
#include "fileio/error.h"
#include "fileio/output_name.h"
#include "fileio/paths.h"
#include "fileio/staged_file.h"
#include "patch/extract.h"
#include "patch/in_place.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <span>

namespace tw::commands
{
namespace
{

struct Output {
    std::string path;
    std::span<const uint8_t> bytes;
};

// The one place extract writes: each name checked (never the input, never
// a file that stands there unless `force`), every file staged and synced,
// then all named; when a name is refused midway, the ones just given are
// taken back (they were free before), so it is all or nothing.
void writeAllOrNothing(const std::vector<Output>& outputs, const FileIdentity& input, bool force)
{
    const auto checkName = [&](const std::string& path) {
        onFile(path, Step::Extracting, [&] {
            if (const auto there = identityAt(path); there && there->sameFileAs(input))
                throw OutputIsInput(path).because(RefusalReason::OutputIsTheCg15);
            checkOutputName(path, &input);
            if (!force && entryAt(path))
                throw Error::cannotCreate(path, EEXIST).because(RefusalReason::WouldReplace);
        });
    };
    for (const Output& o : outputs)
        checkName(o.path);
    Outputs files;
    files.addInput(input);
    for (const Output& o : outputs)
        onFile(o.path, Step::Extracting, [&] { files.stage(o.path, force).write(o.bytes); });
    // Whole or not at all: every file takes its name, or what stood under
    // the names is put back.
    onFile(outputs.empty() ? std::string(".") : outputs.front().path, Step::Extracting, [&] { files.commit(); });
}

std::vector<int> slotsOf(const ExtractRequest& r)
{
    std::vector<int> slots = r.slots;
    if (slots.empty()) {
        for (int k = 1; k <= cg15::slotCount; ++k)
            slots.push_back(k);
    }
    std::sort(slots.begin(), slots.end());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return slots;
}

} // namespace

ExtractResult extractStyles(const ExtractRequest& r)
{
    const Cg15File cg15 = requireCg15(r.cg15);
    std::vector<patch::ExtractedStyle> styles;
    std::vector<std::string> paths;
    std::map<std::string, size_t> byPath; // the later slot takes a name
    ExtractResult result;
    for (int slot : slotsOf(r)) {
        styles.push_back(onFile(r.cg15, [&] { return patch::extractStyle(cg15.file, cg15.contents, slot); }));
        paths.push_back(onFile(inFolder(r.folder, cg15::textOf(styles.back().name) + ".sch"), Step::Extracting,
            [&] { return patch::styleBackupPathOf(styles.back().name, r.folder); }));
        const auto [at, fresh] = byPath.try_emplace(paths.back(), styles.size() - 1);
        if (!fresh) {
            result.sameName.push_back({ styles[at->second].slot, slot });
            at->second = styles.size() - 1;
        }
    }
    std::vector<Output> outputs;
    for (size_t i = 0; i < styles.size(); ++i) {
        if (byPath.at(paths[i]) != i)
            continue;
        outputs.push_back({ paths[i], styles[i].file });
        result.written.push_back({ styles[i].slot, latin1Name(cg15::textOf(styles[i].name)), bodyCrc32(styles[i].body),
            fileName(paths[i]) });
    }
    writeAllOrNothing(outputs, cg15.identity, r.force);
    return result;
}

} // namespace tw::commands
