#include "fileio/attributes.h"

#include "fileio/error.h"
#include "fileio/path_privacy.h"

#include <cerrno>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/xattr.h>
#define TW_XATTRS 1
#else
#define TW_XATTRS 0
#endif

namespace tw
{
namespace
{

mode_t permissionsOf(const InputFile& file)
{
    struct stat st {
    };
    return ::fstat(file.descriptor(), &st) == 0 ? st.st_mode & 07777 : S_IRUSR | S_IWUSR;
}

#if TW_XATTRS
// Reads a list or a value of unknown length: asks for the size, then reads,
// again if it grew meanwhile. Empty when there is none.
template <typename Get> std::vector<char> readSized(Get get)
{
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = get(nullptr, 0);
        if (size <= 0)
            return {};
        std::vector<char> buffer(static_cast<size_t>(size));
        const ssize_t got = get(buffer.data(), buffer.size());
        if (got >= 0) {
            buffer.resize(size_t(got));
            return buffer;
        }
        if (errno != ERANGE)
            return {};
    }
    return {};
}

// Access control lists live in "system.posix_acl_access"; setting it also
// sets the group bits of the mode, so it comes after the mode.
void copyExtendedAttributes(int from, int to)
{
    const std::vector<char> names = readSized([&](char* b, size_t n) { return ::flistxattr(from, b, n); });
    for (size_t at = 0; at < names.size();) {
        const std::string name(names.data() + at);
        at += name.size() + 1;
        const std::vector<char> value
            = readSized([&](char* b, size_t n) { return ::fgetxattr(from, name.c_str(), b, n); });
        (void)::fsetxattr(to, name.c_str(), value.data(), value.size(), 0);
    }
}
#endif

} // namespace

void copyAttributes(int from, const std::string& fromName, int to, const std::string& toName)
{
    struct stat st {
    };
    if (::fstat(from, &st) != 0)
        throw Error::readFailed(fromName, errno);
    // Owner first: changing it may clear set-id bits, which the mode restores.
    if (::fchown(to, st.st_uid, st.st_gid) != 0)
        (void)::fchown(to, uid_t(-1), st.st_gid);
    if (::fchmod(to, st.st_mode & 07777) != 0)
        throw Error::writeFailed(toName, errno);
#if TW_XATTRS
    copyExtendedAttributes(from, to);
#endif
}

mode_t permissionsForCopyOf(const InputFile& from, const std::string& folder)
{
    return S_IRUSR | S_IWUSR | (permissionsOf(from) & readersThroughFoldersOf(from, folder));
}

mode_t permissionsForReplacementOf(const InputFile& from)
{
    return permissionsOf(from) & 0666;
}

} // namespace tw
