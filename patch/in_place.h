#pragma once

#include "cg15/layout.h"
#include "fileio/file.h"
#include "patch/plan.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw::patch {

// The refusals of the in-place patch, in the window's own wording.
namespace refusal {
inline constexpr const char* fileChanged =
    "CG15 File Has Changed Since It Was Loaded\r\n\r\nNothing Was Patched - Please Reload File";
inline constexpr const char* layoutBroken =
    "CG15 File Tables Overlap Or Lie Past Its End\r\n\r\nNothing Was Patched - File Not Supported";
}  // namespace refusal

struct InPlaceRequest {
    const InputFile* cg15 = nullptr;  // the file as loaded, still open
    std::string cg15FileName;
    FileIdentity loadedIdentity;  // what the file was when it was loaded
    cg15::Offsets offsets;
    std::vector<Edit> plan;
    bool backupCg15 = false;
    // The old style name of each slot whose replaced style is to be kept.
    std::array<std::optional<cg15::Text21>, cg15::slotCount> styleBackups;
    // Where the ".Bak" and the style backups go; none: the ".Bak" beside the
    // CG15 file, the style backups in the current directory.
    std::optional<std::string> backupFolder;
};

// A patch of `cg15`, loaded from `fileName` and then as `loaded` recorded it,
// by `plan`; the caller adds the backups it wants.
InPlaceRequest requestFor(const InputFile& cg15, std::string fileName, const FileIdentity& loaded,
                          const cg15::Offsets& offsets, std::vector<Edit> plan);

enum class Replacement {
    Replaced,  // the CG15 file now holds the patched bytes
    TempKept,  // replacing it was refused; the ".tmp" file holds them
};

// The side files of a CG15 file, beside the file where it really lies; the
// ".Bak" in the backup folder when there is one.
struct SideFiles {
    std::string target;  // the CG15 file itself, links resolved
    std::string backup;  // ".Bak"
    std::string temp;    // ".tmp"
};
SideFiles sideFilesOf(const std::string& cg15FileName, const std::optional<std::string>& backupFolder = {});
// Where the style backup of a style named `oldName` is written.
std::string styleBackupPathOf(const cg15::Text21& oldName, const std::optional<std::string>& backupFolder = {});

// Writes the ".Bak" copy and the style backups, assembles the patched file
// in one forward pass and moves it over the CG15 file in one atomic step.
// Refuses (tw::Refusal) before writing anything when the file is no longer
// the one loaded or its tables break the order the pass relies on.
Replacement patchInPlace(const InPlaceRequest& request);

}  // namespace tw::patch
