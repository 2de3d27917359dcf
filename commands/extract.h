#pragma once

// Extract: the current styles of a CG15 file written out as SpColour files,
// each byte for byte the style backup a patch would keep of that slot, and
// named as the patch names its style backups.

#include "commands/commands.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw::commands
{

struct ExtractOptions {
    std::vector<int> slots; // 1..6; empty: all six
    std::optional<std::string> folder; // where the files go; none: the session's folder
    bool force = false; // replace a file that stands under a name
};

// Extract with the CG15 file it loads (commands/rows/request.h).
struct ExtractRequest : ExtractOptions {
    std::string cg15;
};

// A style of the loaded CG15 file as the SpColour file extract writes of it.
struct StyleFile {
    int slot = 0;
    Name styleName; // as a load shows it (stored, or the slot's default)
    std::string bodyCrc32; // eight upper-case digits
    // The file's name, without a folder: the style name + ".sch", numbered
    // where it differs from an earlier slot's in case alone
    // (patch/style_backup_names.h).
    std::string name;
    std::array<uint8_t, spcolour::fileLength> bytes {};
    int sameButCaseAs = 0; // that earlier slot, for a numbered name
};

struct ExtractedFile {
    int slot = 0;
    Name styleName; // as a load shows it (stored, or the slot's default)
    std::string bodyCrc32; // eight upper-case digits
    Name name; // the file written
    int sameButCaseAs = 0; // as StyleFile's
};

// A slot whose file was not written because a later slot's style has the
// same name: the later one takes the name, as in a patch's style backups.
struct SameName {
    int slot = 0;
    int keptSlot = 0;
};

struct ExtractResult {
    std::vector<ExtractedFile> written; // slot order
    std::vector<SameName> sameName;
};

} // namespace tw::commands
