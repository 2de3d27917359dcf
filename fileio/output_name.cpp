#include "fileio/output_name.h"

#include "fileio/error.h"
#include "fileio/paths.h"

#include <sys/stat.h>

namespace tw
{

void checkOutputName(const std::string& path, const FileIdentity* keep)
{
    struct stat entry {
    };
    if (::lstat(path.c_str(), &entry) != 0)
        return; // free
    const auto isKept = [keep](const FileIdentity& id) { return keep != nullptr && keep->sameFileAs(id); };
    if (isKept(identityOf(entry)))
        throw Error(text::unableToCreate(path));
    if (S_ISLNK(entry.st_mode)) {
        if (const auto target = identityAt(path); target && isKept(*target))
            throw Error(text::unableToCreate(path));
        return;
    }
    if (!S_ISREG(entry.st_mode) || !isWritable(path))
        throw Error(text::unableToCreate(path));
}

} // namespace tw
