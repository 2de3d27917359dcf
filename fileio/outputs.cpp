#include "fileio/outputs.h"

#include "fileio/error.h"
#include "fileio/output_name.h"
#include "fileio/paths.h"
#include "fileio/staging_names.h"

#include <algorithm>

namespace tw
{
namespace
{

// Another command holds a folder only while it places its outputs: a
// moment, unless its disk is slow to sync.
constexpr std::chrono::milliseconds placingPatience { 5000 };

} // namespace

void Outputs::check(const std::string& path) const
{
    checkOutputName(path, inputs_);
}

StagedFile& Outputs::stage(const std::string& path, mode_t permissions, bool mayReplace)
{
    check(path);
    const std::string folder = folderOf(path);
    if (std::find(sweptFolders_.begin(), sweptFolders_.end(), folder) == sweptFolders_.end()) {
        staging::sweepFolder(folder);
        sweptFolders_.push_back(folder);
    }
    auto file = std::make_unique<StagedFile>(StagedFile::create(path, permissions));
    const auto same = std::find_if(staged_.begin(), staged_.end(), [&](const Output& o) { return o.path == path; });
    if (same != staged_.end())
        staged_.erase(same);
    staged_.push_back({ path, std::move(file), mayReplace });
    return *staged_.back().file;
}

void Outputs::finish(StagedFile* alongside)
{
    std::vector<StagedFile*> files;
    for (Output& output : staged_)
        files.push_back(output.file.get());
    if (alongside)
        files.push_back(alongside);
    StagedFile::finishAll(files);
}

void Outputs::place()
{
    finish();
    std::vector<std::string> folders;
    for (const Output& output : staged_)
        folders.push_back(folderOf(output.path));
    placing_ = FolderLocks::take(folders, placingPatience);
    for (placed_ = 0; placed_ < staged_.size(); ++placed_) {
        Output& output = staged_[placed_];
        bool placed = false;
        try {
            check(output.path);
            placed = output.file->place(output.path, output.mayReplace);
        } catch (const Error&) {
            // Refused by its name's check: that refusal says why.
            undo();
            throw;
        }
        if (!placed) {
            // The reason is the failed placing's, whatever putting back sets.
            const Error error = Error::cannotCreate(output.path, errno);
            undo();
            throw error;
        }
    }
}

void Outputs::settle(const std::string& alsoFolder) noexcept
{
    // Each folder once, however it is spelt ("." and its full path).
    std::vector<std::string> folders;
    if (!alsoFolder.empty())
        folders.push_back(alsoFolder);
    for (Output& output : staged_)
        folders.push_back(folderOf(output.path));
    std::vector<FileIdentity> synced;
    for (const std::string& folder : folders) {
        const auto id = identityAt(folder);
        if (id && std::any_of(synced.begin(), synced.end(), [&](const FileIdentity& s) { return s.sameFileAs(*id); }))
            continue;
        syncFolder(folder);
        if (id)
            synced.push_back(*id);
    }
    written_.clear();
    for (Output& output : staged_) {
        output.file->settle();
        written_.push_back(output.path);
    }
    placed_ = 0;
    placing_.release();
}

void Outputs::undo() noexcept
{
    while (placed_ > 0)
        (void)staged_[--placed_].file->undo();
    placing_.release();
}

void Outputs::commit()
{
    finish();
    const staging::Critical critical; // a signal waits until every name is taken or put back
    place();
    settle();
}

} // namespace tw
