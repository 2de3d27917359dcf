#include "fileio/path_privacy.h"

#include <sys/stat.h>

#if !defined(__EMSCRIPTEN__)
#include "fileio/error.h"
#include "fileio/identity.h"
#include "fileio/paths.h"

#include <memory>
#include <optional>
#include <type_traits>
#endif

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <acl/libacl.h>
#include <cerrno>
#include <sys/acl.h>
#define TW_ACLS 1
#else
#define TW_ACLS 0
#endif

namespace tw
{
namespace
{

constexpr mode_t bothClasses = S_IRGRP | S_IROTH;

#if !defined(__EMSCRIPTEN__)

// The classes a folder's mode lets search it.
mode_t searchersByMode(mode_t mode)
{
    return ((mode & S_IXGRP) ? S_IRGRP : 0) | ((mode & S_IXOTH) ? S_IROTH : 0);
}

#if TW_ACLS
struct FreeAccessList {
    void operator()(acl_t list) const { ::acl_free(list); }
};
using AccessList = std::unique_ptr<std::remove_pointer_t<acl_t>, FreeAccessList>;

// Calls `look(tag, permissions)` for each entry of the list; false when an
// entry cannot be read.
template <typename Look> bool eachEntry(acl_t list, Look look)
{
    acl_entry_t entry = nullptr;
    for (int which = ACL_FIRST_ENTRY;; which = ACL_NEXT_ENTRY) {
        const int got = ::acl_get_entry(list, which, &entry);
        if (got == 0)
            return true;
        acl_tag_t tag = ACL_UNDEFINED_TAG;
        acl_permset_t permissions = nullptr;
        if (got < 0 || ::acl_get_tag_type(entry, &tag) != 0 || ::acl_get_permset(entry, &permissions) != 0)
            return false;
        look(tag, permissions);
    }
}

// The classes an access list lets search its folder; none when an entry
// cannot be read.
mode_t searchersByList(acl_t list)
{
    bool owningGroup = false;
    bool mask = true; // a list without named entries needs no mask
    bool other = false;
    bool everyNamedOne = true;
    const bool read = eachEntry(list, [&](acl_tag_t tag, acl_permset_t permissions) {
        const bool search = ::acl_get_perm(permissions, ACL_EXECUTE) == 1;
        if (tag == ACL_GROUP_OBJ)
            owningGroup = search;
        else if (tag == ACL_MASK)
            mask = search;
        else if (tag == ACL_OTHER)
            other = search;
        else if (tag == ACL_USER || tag == ACL_GROUP)
            everyNamedOne = everyNamedOne && search;
    });
    if (!read)
        return 0;
    // The mask bounds the owning group and every named entry, never "other".
    const bool noneKeptOutByName = everyNamedOne && mask;
    return ((owningGroup && mask && noneKeptOutByName) ? S_IRGRP : 0) | ((other && noneKeptOutByName) ? S_IROTH : 0);
}

// Whether a file made in `folder` takes from the folder's default access
// list entries that name users or groups with read: the new file's mask,
// and so each of them, then gets the group bits it is created with. A list
// that cannot be read counts as one that names them.
bool defaultListNamesReaders(const std::string& folder)
{
    const AccessList list(::acl_get_file(folder.c_str(), ACL_TYPE_DEFAULT));
    if (!list)
        return !isNotSupported(errno);
    bool names = false;
    const bool read = eachEntry(list.get(), [&](acl_tag_t tag, acl_permset_t permissions) {
        names = names || ((tag == ACL_USER || tag == ACL_GROUP) && ::acl_get_perm(permissions, ACL_READ) == 1);
    });
    return names || !read;
}
#endif

// The classes that may search `folder`: none when it cannot be examined.
mode_t searchersOf(const std::string& folder)
{
    struct stat st {
    };
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return 0;
#if TW_ACLS
    // Where the file system has access lists, the list decides: with a mask
    // the mode's group bits show the mask, not the owning group's entry.
    const AccessList list(::acl_get_file(folder.c_str(), ACL_TYPE_ACCESS));
    if (list)
        return searchersByList(list.get());
    if (!isNotSupported(errno))
        return 0;
#endif
    return searchersByMode(st.st_mode);
}

// The file's path with every link resolved, while it still names this very
// file: what the descriptor was opened as (Linux shows it in /proc, whatever
// the current folder is now), else the name it was opened by.
std::optional<std::string> realPathOf(const InputFile& file)
{
    struct stat st {
    };
    if (::fstat(file.descriptor(), &st) != 0)
        return std::nullopt;
    const FileIdentity own = identityOf(st);
    for (const std::string& name : { "/proc/self/fd/" + std::to_string(file.descriptor()), file.path() }) {
        std::optional<std::string> real = resolvedPath(name);
        if (!real || real->empty() || real->front() != '/')
            continue;
        if (const auto there = identityAt(*real); there && there->sameFileAs(own))
            return real;
    }
    return std::nullopt;
}

bool sameFolder(const std::string& a, const std::string& b)
{
    const auto first = identityAt(a);
    const auto second = identityAt(b);
    return first && second && first->sameFileAs(*second);
}

// The classes that may search every folder from "/" down to the file's own:
// "/", "/a" and "/a/b" for "/a/b/file".
mode_t searchersOnTheWayTo(const std::string& realPath)
{
    mode_t searchers = searchersOf("/");
    for (size_t slash = realPath.find('/', 1); slash != std::string::npos && searchers != 0;
         slash = realPath.find('/', slash + 1))
        searchers &= searchersOf(realPath.substr(0, slash));
    return searchers;
}

#endif

} // namespace

mode_t readersThroughFoldersOf(const InputFile& file, const std::string& folder)
{
#if defined(__EMSCRIPTEN__)
    (void)file;
    (void)folder;
    return bothClasses;
#else
    const std::optional<std::string> real = realPathOf(file);
    if (!real)
        return 0;
    mode_t readers = sameFolder(folder, folderOf(*real)) ? bothClasses : searchersOnTheWayTo(*real);
#if TW_ACLS
    if (defaultListNamesReaders(folder))
        readers &= ~mode_t(S_IRGRP);
#endif
    return readers;
#endif
}

} // namespace tw
