#include "fileio/outputs.h"

#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/output_name.h"
#include "fileio/paths.h"
#include "fileio/staging_names.h"

#include <algorithm>
#include <cerrno>

namespace tw
{
namespace
{

// Another command holds a folder only while it places its outputs: a
// moment, unless its disk is slow to sync.
constexpr std::chrono::milliseconds placingPatience { 5000 };

} // namespace

Outputs::Outputs()
{
    staging::recoverEndedRunsOnce();
}

std::optional<FileIdentity> Outputs::checkName(const std::string& path) const
{
    // A write-protected file proved to hold what this command writes there
    // (mayReplaceProtected) may go, unless it is one of the inputs.
    if (replaceable_) {
        const auto entry = entryAt(path);
        const bool isInput = entry && std::any_of(inputs_.begin(), inputs_.end(), [&](const FileIdentity& input) {
            return input.sameFileAs(*entry);
        });
        if (entry == replaceable_ && !isInput)
            return entry;
    }
    return checkOutputName(path, inputs_);
}

void Outputs::check(const std::string& path) const
{
    (void)checkName(path);
    if (std::find(checked_.begin(), checked_.end(), path) == checked_.end())
        checked_.push_back(path);
}

StagedBytes Outputs::stage(const std::string& path, mode_t permissions, bool mayReplace)
{
    // A name the command checked a moment ago is checked again only just
    // before it is placed.
    if (std::find(checked_.begin(), checked_.end(), path) == checked_.end())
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
    staged_.push_back({ path, std::move(file), mayReplace, StagedFile::Taking::FreeName, std::nullopt });
    return StagedBytes(*staged_.back().file);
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

void Outputs::replacing(StagedFile& file, const std::string& target, const FileIdentity& old, const std::string& temp)
{
    replaced_ = Replaced { &file, target, old, temp };
}

std::vector<placing_record::File> Outputs::recordOfSet()
{
    // What a file of the set will be, and the names it may take on the way.
    const auto entryFor = [](StagedFile& file, const std::string& path) {
        const StagedFile::Names names = file.reserveNames(path);
        placing_record::File f;
        f.path = path;
        f.placed = names.file;
        f.staged = names.staged;
        f.kept = names.kept;
        return f;
    };
    std::vector<placing_record::File> files;
    for (Output& output : staged_) {
        placing_record::File f = entryFor(*output.file, output.path);
        if (output.taking == StagedFile::Taking::Replacing)
            f.old = output.old;
        files.push_back(std::move(f));
    }
    if (replaced_) {
        placing_record::File f = entryFor(*replaced_->file, replaced_->target);
        f.role = placing_record::File::Role::Replaced;
        f.alsoPath = replaced_->temp;
        f.old = replaced_->old;
        files.push_back(std::move(f));
    }
    return files;
}

void Outputs::place()
{
    std::vector<std::string> folders;
    for (const Output& output : staged_)
        folders.push_back(folderOf(output.path));
    placing_ = FolderLocks::take(folders, placingPatience);
    // Every name is checked, and how it will be taken is fixed, before the
    // record lists the set: the record says what the placing then does.
    for (Output& output : staged_) {
        try {
            output.old = checkName(output.path);
        } catch (const Error&) {
            // Refused by its name's check: that refusal says why.
            undo();
            throw;
        }
        const bool free = !output.old;
        if (!free && !output.mayReplace) {
            undo();
            throw Error::cannotCreate(output.path, EEXIST);
        }
        output.taking = free ? StagedFile::Taking::FreeName : StagedFile::Taking::Replacing;
    }
    // The record lasts before the first name changes; written before the
    // outputs are synced, its writeback starts with theirs, and it is
    // synced after them.
    record_ = placing_record::Set::begin(recordOfSet(), placing_record::Set::Sync::Later);
    try {
        std::vector<StagedFile*> files;
        for (Output& output : staged_)
            files.push_back(output.file.get());
        StagedFile::finishAll(files, record_.descriptor());
        record_.sync();
    } catch (const Error&) {
        undo();
        throw;
    }
    for (placed_ = 0; placed_ < staged_.size(); ++placed_) {
        Output& output = staged_[placed_];
        if (std::optional<Error> refused = output.file->placeAs(output.path, output.taking)) {
            undo();
            throw std::move(*refused);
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
    std::vector<std::string> spelt;
    for (const std::string& folder : folders) {
        if (std::find(spelt.begin(), spelt.end(), folder) != spelt.end())
            continue;
        spelt.push_back(folder);
        const auto id = identityAt(folder);
        if (id && std::any_of(synced.begin(), synced.end(), [&](const FileIdentity& s) { return s.sameFileAs(*id); }))
            continue;
        syncFolder(folder);
        if (id)
            synced.push_back(*id);
    }
    written_.clear();
    for (Output& output : staged_) {
        faults::shouldFail(faults::Op::Settle);
        output.file->settle();
        written_.push_back(output.path);
    }
    if (replaced_) {
        faults::shouldFail(faults::Op::Settle);
        replaced_->file->settle();
    }
    // Every name is final: the record has nothing left to say.
    record_.end();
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
    const staging::Critical critical; // a signal waits until every name is taken or put back
    place();
    settle();
}

} // namespace tw
