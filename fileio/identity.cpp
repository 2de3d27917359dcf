/*
 * Takes a file's identity from stat data, with both times as whole nanoseconds so that they
 * compare exactly; the two lookups by name differ only in whether a final link is followed.
 */
#include "fileio/identity.h"

namespace tw
{
namespace
{

int64_t nanoseconds(const timespec& t)
{
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
}

} // namespace

FileIdentity identityOf(const struct stat& st)
{
    return { st.st_dev, st.st_ino, st.st_size, nanoseconds(st.st_mtim), nanoseconds(st.st_ctim) };
}

std::optional<FileIdentity> identityAt(const std::string& path)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

std::optional<FileIdentity> entryAt(const std::string& path)
{
    struct stat st {
    };
    if (::lstat(path.c_str(), &st) != 0)
        return std::nullopt;
    return identityOf(st);
}

} // namespace tw
