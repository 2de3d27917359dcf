#include "commands/extract.h"

#include "commands/command_errors.h"
#include "commands/file_sums.h"
#include "commands/session.h"
#include "fileio/attributes.h"
#include "fileio/error.h"
#include "fileio/output_name.h"
#include "fileio/paths.h"
#include "fileio/sorting.h"
#include "fileio/staged_file.h"
#include "patch/extract.h"
#include "patch/style_backup_names.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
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
// taken back (they were free before), so it is all or nothing. Each file
// holds bytes of the CG15 file, and has `permissions` from its first byte.
void writeAllOrNothing(const std::vector<Output>& outputs, const FileIdentity& input, mode_t permissions, bool force)
{
    const auto checkName = [&](const std::string& path) {
        onFile(path, Step::Extracting, [&] {
            if (const auto there = identityAt(path); there && there->sameFileAs(input))
                throw errors::outputIsTheCg15(path);
            checkOutputName(path, &input);
            if (!force && entryAt(path))
                throw errors::wouldReplace(path);
        });
    };
    // Made first: what a killed run left half placed is put right before
    // any name is looked at.
    Outputs files;
    files.addInput(input);
    for (const Output& o : outputs)
        checkName(o.path);
    for (const Output& o : outputs)
        onFile(o.path, Step::Extracting, [&] { files.stage(o.path, permissions, force).write(o.bytes); });
    // Whole or not at all: every file takes its name, or what stood under
    // the names is put back.
    onFile(outputs.empty() ? std::string(".") : outputs.front().path, Step::Extracting, [&] { files.commit(); });
}

std::vector<int> slotsOf(const ExtractOptions& r)
{
    std::vector<int> slots = r.slots;
    if (slots.empty()) {
        for (int k = 1; k <= cg15::slotCount; ++k)
            slots.push_back(k);
    }
    sortStably(slots, std::less<>());
    slots.erase(std::unique(slots.begin(), slots.end()), slots.end());
    return slots;
}

} // namespace

std::vector<StyleFile> Session::styles(const std::vector<int>& slots) const
{
    std::vector<StyleFile> files;
    if (!cg15Loaded_ || !cg15Stream_)
        return files;
    ExtractOptions options;
    options.slots = slots;
    std::vector<patch::ExtractedStyle> styles;
    std::array<std::optional<cg15::Text21>, cg15::slotCount> oldNames;
    for (int slot : slotsOf(options)) {
        styles.push_back(onFile(cg15FileName_, [&] { return patch::extractStyle(*cg15Stream_, cg15_, slot); }));
        const patch::ExtractedStyle& style = styles.back();
        // Named one by one, so that a name that can be no file name is
        // refused by its own name.
        onFile(cg15::textOf(style.name) + ".sch", Step::Extracting,
            [&] { (void)spcolour::styleBackupFileName(style.name); });
        oldNames[size_t(slot - 1)] = style.name;
    }
    // The names the patch would give these styles' backups.
    const patch::StyleBackupNames names = patch::styleBackupNamesOf(oldNames);
    for (const patch::ExtractedStyle& style : styles) {
        const patch::StyleBackupName& name = *names[size_t(style.slot - 1)];
        files.push_back({ style.slot, latin1Name(cg15::textOf(style.name)), bodyCrc32(style.body), name.fileName,
            style.file, name.sameButCaseAs });
    }
    return files;
}

ExtractResult Session::extract(const ExtractOptions& options) const
{
    const std::string folder = options.folder.value_or(folder_);
    const std::vector<StyleFile> files = styles(options.slots);
    std::map<std::string, size_t> byPath; // the later slot takes a name
    ExtractResult result;
    for (size_t i = 0; i < files.size(); ++i) {
        const auto [at, fresh] = byPath.try_emplace(inFolder(folder, files[i].name), i);
        if (!fresh) {
            result.sameName.push_back({ files[at->second].slot, files[i].slot });
            at->second = i;
        }
    }
    std::vector<Output> outputs;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = inFolder(folder, files[i].name);
        if (byPath.at(path) != i)
            continue;
        outputs.push_back({ path, files[i].bytes });
        result.written.push_back(
            { files[i].slot, files[i].styleName, files[i].bodyCrc32, pathName(path), files[i].sameButCaseAs });
    }
    // No styles without the loaded file: then nothing is written.
    const mode_t permissions = cg15Stream_ ? permissionsForCopyOf(*cg15Stream_, folder) : S_IRUSR | S_IWUSR;
    writeAllOrNothing(outputs, cg15Identity_, permissions, options.force);
    return result;
}

} // namespace tw::commands
