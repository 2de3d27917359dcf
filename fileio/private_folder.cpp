#include "fileio/private_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#if !defined(__EMSCRIPTEN__)
#include <pwd.h>
#include <sys/vfs.h>
#endif

namespace tw::private_folder
{
namespace
{

#if !defined(__EMSCRIPTEN__)

// Network file systems whose locks another machine may not see, or which
// the client only pretends to take.
bool onNetwork(int fd)
{
    struct statfs fs {
    };
    if (::fstatfs(fd, &fs) != 0)
        return true;
    constexpr long nfs = 0x6969;
    constexpr long smb = 0x517B;
    constexpr long cifs = static_cast<long>(0xFF534D42);
    constexpr long smb2 = static_cast<long>(0xFE534D42);
    const auto type = static_cast<long>(fs.f_type);
    return type == nfs || type == smb || type == cifs || type == smb2;
}

// Whether another user could rename or remove what lies in this folder.
bool othersMayReplaceEntries(int fd)
{
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return true;
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return true;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
}

// An absolute folder named by the environment or the system; -1 for a
// relative or missing one (the base-directory rules ignore relative ones).
int openBase(const char* path)
{
    if (path == nullptr || path[0] != '/')
        return -1;
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// A folder on the way to ours, made when missing; a link is followed, as a
// user may keep ~/.cache elsewhere. Closes `parent`.
int through(int parent, const char* name)
{
    if (parent < 0)
        return -1;
    (void)::mkdirat(parent, name, 0700);
    const int fd = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ::close(parent);
    return fd;
}

// The folder `name` in `parent`, made when missing, kept only when it passes
// every check of private_folder.h. Closes `parent`.
int ownFolder(int parent, const std::string& name)
{
    if (parent < 0)
        return -1;
    const bool parentSafe = !othersMayReplaceEntries(parent);
    (void)::mkdirat(parent, name.c_str(), 0700);
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    ::close(parent);
    if (fd < 0)
        return -1;
    struct stat st {
    };
    // The umask may have narrowed the mode of a folder just made, and a
    // folder of ours made by other means may be wider: either is set right,
    // since nothing but this program uses it.
    const bool ours = parentSafe && ::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
        && ((st.st_mode & 07777) == 0700 || ::fchmod(fd, 0700) == 0);
    if (!ours || onNetwork(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

std::string home()
{
    if (const char* h = std::getenv("HOME"); h != nullptr && h[0] == '/')
        return h;
    const struct passwd* pw = ::getpwuid(::geteuid());
    return pw != nullptr && pw->pw_dir != nullptr ? pw->pw_dir : "";
}

// An absolute folder and any missing folder above it, made with mode 0700
// as the base-directory rules ask.
void makeWithParents(const std::string& path)
{
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        (void)::mkdir(path.substr(0, slash).c_str(), 0700);
        if (slash == std::string::npos)
            return;
    }
}

// $VARIABLE/tintwright, else ~/FALLBACK.../tintwright.
int xdgFolder(const char* variable, std::initializer_list<const char*> fallback)
{
    if (const char* set = std::getenv(variable); set != nullptr && set[0] == '/') {
        makeWithParents(set);
        return ownFolder(openBase(set), "tintwright");
    }
    const std::string h = home();
    int fd = openBase(h.empty() ? nullptr : h.c_str());
    for (const char* step : fallback)
        fd = through(fd, step);
    return ownFolder(fd, "tintwright");
}

int findLockFolder()
{
    const int saved = errno;
    int fd = ownFolder(openBase(std::getenv("XDG_RUNTIME_DIR")), "tintwright");
    if (fd < 0)
        fd = xdgFolder("XDG_CACHE_HOME", { ".cache" });
    if (fd < 0)
        fd = ownFolder(openBase("/tmp"), "tintwright-" + std::to_string(::geteuid()));
    errno = saved;
    return fd;
}

int findStateFolder()
{
    const int saved = errno;
    const int fd = xdgFolder("XDG_STATE_HOME", { ".local", "state" });
    errno = saved;
    return fd;
}

#else

// The browser runs one command at a time, and has no folder of the user's.
int findLockFolder()
{
    return -1;
}

int findStateFolder()
{
    return -1;
}

#endif

} // namespace

int lockFolder()
{
    static const int fd = findLockFolder();
    return fd;
}

int stateFolder()
{
    static const int fd = findStateFolder();
    return fd;
}

} // namespace tw::private_folder
