#pragma once

#include <string>

namespace tw::patch
{

// What a file a command wrote is to the user.
enum class FileRole {
    Cg15Backup, // the ".Bak" copy of the old CG15 file
    StyleBackup, // a SpColour file holding a replaced style
    Patched, // the CG15 file, now patched
    Temp, // the ".tmp" file holding the patch, when the CG15 file could not be replaced
    Script, // the FPA script
    Restored, // the CG15 file, now holding the bytes of its ".Bak"
};

// A file as the step that wrote it names it.
struct WrittenPath {
    FileRole role;
    int slot = 0; // 1..6 for a style backup
    std::string path;
    // A style backup numbered because its name differs from that of this
    // earlier slot in case alone (patch/style_backup_names.h); 0 otherwise.
    int sameButCaseAs = 0;
};

} // namespace tw::patch
