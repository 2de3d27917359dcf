#include "fileio/output_name.h"

#include "fileio/error.h"
#include "fileio/paths.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace tw
{
namespace
{

// The refusal carries its own reason, as a failed system call would.
[[noreturn]] void refuse(const std::string& path, int reason)
{
    throw Error::cannotCreate(path, reason);
}

} // namespace

std::optional<FileIdentity> checkOutputName(const std::string& path, std::span<const FileIdentity> inputs)
{
    struct stat entry {
    };
    if (::lstat(path.c_str(), &entry) != 0)
        return std::nullopt; // free
    const auto isKept = [inputs](const FileIdentity& id) {
        return std::any_of(
            inputs.begin(), inputs.end(), [&id](const FileIdentity& input) { return input.sameFileAs(id); });
    };
    if (isKept(identityOf(entry)))
        throw Error::outputIsInput(path);
    if (S_ISLNK(entry.st_mode)) {
        if (const auto target = identityAt(path); target && isKept(*target))
            throw Error::outputIsInput(path);
        return identityOf(entry);
    }
    if (S_ISDIR(entry.st_mode))
        refuse(path, EISDIR);
    if (!S_ISREG(entry.st_mode))
        refuse(path, EEXIST);
    // Root passes access(W_OK) for any file, so the mode bits decide first.
    if ((entry.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0)
        refuse(path, EACCES);
    return identityOf(entry);
}

} // namespace tw
