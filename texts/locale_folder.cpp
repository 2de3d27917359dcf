/*
 * Derives the catalog folder from the path of the running executable.
 */
#include "texts/locale_folder.h"

#include <filesystem>
#include <system_error>

namespace tw::words
{

std::string localeFolderBesideProgram()
{
    std::error_code failed;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failed);
    if (failed || !program.is_absolute())
        return TINTWRIGHT_INSTALLED_LOCALE_FOLDER;
    // The first parent_path() drops the program's name, the second its folder.
    return (program.parent_path().parent_path() / "share" / "locale").string();
}

} // namespace tw::words
