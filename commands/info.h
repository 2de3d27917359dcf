#pragma once

// Info: what each given file is and holds, with the checksums that tell its
// bytes apart. A file that cannot be described does not stop the others.

#include "commands/commands.h"
#include "commands/failure.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw::commands
{

struct InfoRequest {
    std::vector<std::string> files;
};

struct FileInfo {
    std::string path;
    FileKind kind = FileKind::Cg15;
    std::optional<Cg15File> cg15; // a CG15 file: its load
    spcolour::Style style; // a SpColour file: its name and slot data
    std::string sha256; // of the whole file
    std::array<std::string, cg15::slotCount> bodyCrc32s; // a CG15 file: of each style body
};

struct InfoReport {
    std::vector<FileInfo> files; // those described, in the order given
    std::vector<Failure> failures; // those that could not be, in the order given
};

// Describes every file that can be; a file that cannot be opened, read or
// is neither a CG15 nor a SpColour file is told in `failures`.
InfoReport describeFiles(const InfoRequest& request);

} // namespace tw::commands
