#pragma once

#include "fileio/error.h"

#include <cstdint>
#include <string>

namespace tw::commands
{

// The reasons the commands raise an error for, beside those of the layers
// beneath (fileio/error.h, patch/patch_errors.h): checks of their own that
// a file given is not one the command can use. Each is told with a kind of
// the file layer, which gives the window's text; the reason gives the
// command line's words (commands/error_words.h).
enum class CommandReason {
    NotCg15, // Declined: no CG15 marker; values().text the bytes found, values().at where
    NotSpColour, // Declined: no SpColour signature
    NotMultiFont, // CannotOpen: no MultiFont data signature
    // EndsEarly: values().at the file's length, values().needed the length
    // its DRM marker needs
    Cg15TooShort,
    SpColourTooShort, // EndsEarly: values().at the file's length, values().needed the length a style needs
    MultiFontTooShort, // EndsEarly: the same for a MultiFont data file
    BackupIsTheFile, // OutputIsInput: a restore's ".Bak" (values().text) is the CG15 file itself
    NotWritable, // CannotCreate: the file to restore may not be written
    OutputIsTheCg15, // OutputIsInput: an extracted style would replace the CG15 file it is read from
    WouldReplace, // CannotCreate: a file stands under an extracted style's name, and replacing was not asked for
    FolderUnreadable, // CannotOpen: a folder that cannot be listed
    OriginalIsPatched, // CannotOpen: a verify's original is the patched file itself
};

namespace errors
{

// `found` is what stands where the marker belongs, at `offset`.
Error notCg15(const std::string& file, const std::string& found, int64_t offset);
Error notSpColour(const std::string& file);
Error notMultiFont(const std::string& file);
// A file of `size` bytes that needs `needed` to be one.
Error cg15TooShort(const std::string& file, int64_t size, int64_t needed);
Error spColourTooShort(const std::string& file, int64_t size, int64_t needed);
Error multiFontTooShort(const std::string& file, int64_t size, int64_t needed);
Error backupIsTheFile(const std::string& cg15, const std::string& backup);
Error notWritable(const std::string& file);
Error outputIsTheCg15(const std::string& output);
Error wouldReplace(const std::string& output);
Error folderUnreadable(const std::string& folder, int errorNumber);
Error originalIsPatched(const std::string& original);

} // namespace errors

} // namespace tw::commands
