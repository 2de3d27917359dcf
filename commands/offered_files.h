#pragma once

// The files a command wrote, as a front that cannot leave them on disk (the
// page) offers them to be saved: each file that stands once, in the order
// to show, with the name it is offered under.

#include "commands/commands.h"
#include "commands/names.h"

#include <string>
#include <vector>

namespace tw::commands
{

struct OfferedFile {
    FileRole role;
    int slot = 0; // 1..6 for a style backup
    Name path; // where the command wrote it
    std::string name; // its own name: the shown text of the path's last part
    std::string offeredName; // the name it is saved under (portableName)
    // The ".Bak": a whole copy of the CG15 file the command read, so a front
    // that still holds those bytes may offer them instead of a second copy.
    bool copyOfCg15 = false;
    // A style backup numbered because its name differs from this earlier
    // slot's in case alone (WrittenFile::sameButCaseAs); 0 otherwise.
    int sameButCaseAs = 0;
};

// The files that stand after a command, from what it wrote in order: a path
// written twice (two slots replacing styles of the same name) is one file,
// the later one, as on disk. The main file (the patched file, the ".tmp" or
// the script) comes first, then the ".Bak", then the style backups by slot.
std::vector<OfferedFile> offeredFiles(const std::vector<WrittenFile>& written);

// The name a file written under `path` is offered under: its last part, made
// portable.
std::string offeredNameOf(const Name& path);

// The last part of a path (after its last "/"): a file's own name.
std::string lastPartOf(const std::string& path);

} // namespace tw::commands
