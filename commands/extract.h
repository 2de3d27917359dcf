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

// Extract on a file named by path: it is loaded as Load CG15 File loads it.
struct ExtractRequest : ExtractOptions {
    std::string cg15;
};

// A style of the loaded CG15 file as the SpColour file extract writes of it.
struct StyleFile {
    int slot = 0;
    Name styleName; // as a load shows it (stored, or the slot's default)
    std::string bodyCrc32; // eight upper-case digits
    std::string name; // the file's name, without a folder: the style name + ".sch"
    std::array<uint8_t, spcolour::fileLength> bytes {};
};

struct ExtractedFile {
    int slot = 0;
    Name styleName; // as a load shows it (stored, or the slot's default)
    std::string bodyCrc32; // eight upper-case digits
    Name name; // the file written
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

// Writes the styles through the command's outputs (fileio/outputs.h): every
// name is checked before anything is written, all files are staged and
// synced before the first takes its name, and should a later name still be
// refused, the names taken are given back to what stood there. Throws
// Failure for a CG15 file that
// cannot be read or is none, and for an output name that is the CG15 file
// itself, is taken (unless `force`) or cannot be written; nothing is then
// written.
ExtractResult extractStyles(const ExtractRequest& request);

} // namespace tw::commands
