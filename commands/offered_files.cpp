/*
 * Reduces the record of a command's writes to one entry for each path, the last one, and orders
 * the entries for display by role, then by slot.
 */
#include "commands/offered_files.h"

#include "commands/portable_name.h"
#include "fileio/sorting.h"

#include <algorithm>

namespace tw::commands
{
namespace
{

// Where a role is shown: the main file, its backup, then the old styles.
int rankOf(FileRole role)
{
    switch (role) {
    case FileRole::Cg15Backup:
        return 1;
    case FileRole::StyleBackup:
        return 2;
    case FileRole::Patched:
    case FileRole::Temp:
    case FileRole::Script:
    case FileRole::Restored:
        break;
    }
    return 0;
}

} // namespace

std::string lastPartOf(const std::string& path)
{
    // Without a "/" rfind gives npos, and npos + 1 wraps to 0, so the whole path comes back.
    return path.substr(path.rfind('/') + 1);
}

std::string offeredNameOf(const Name& path)
{
    return portableName(lastPartOf(path.text));
}

std::vector<OfferedFile> offeredFiles(const std::vector<WrittenFile>& written)
{
    std::vector<OfferedFile> out;
    for (size_t i = 0; i < written.size(); ++i) {
        const WrittenFile& w = written[i];
        // Compares the raw bytes, since different paths can share one shown text. Writes A, B, A
        // leave B and the later A.
        const bool writtenAgain = std::any_of(written.begin() + std::ptrdiff_t(i) + 1, written.end(),
            [&](const WrittenFile& later) { return later.name.bytes == w.name.bytes; });
        if (writtenAgain)
            continue;
        out.push_back({ w.role, w.slot, w.name, lastPartOf(w.name.text), offeredNameOf(w.name),
            w.role == FileRole::Cg15Backup, w.sameButCaseAs });
    }
    // Equal rank and slot compare as equal, so such entries keep the order they were written in.
    sortStably(out, [](const OfferedFile& a, const OfferedFile& b) {
        const int ra = rankOf(a.role);
        const int rb = rankOf(b.role);
        return ra != rb ? ra < rb : a.slot < b.slot;
    });
    return out;
}

} // namespace tw::commands
