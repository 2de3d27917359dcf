#include "fileio/paths.h"

#include "fileio/error.h"

#include <cerrno>

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tw
{

bool deleteFile(const std::string& path)
{
    // A symbolic link is removed itself; its target stays.
    return ::unlink(path.c_str()) == 0;
}

bool isRegularFile(const std::string& path)
{
    struct stat st {
    };
    // stat follows links, so a link to a regular file counts and a dangling one does not.
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool isFolder(const std::string& path)
{
    struct stat st {
    };
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<uint64_t> regularFileSize(const std::string& path)
{
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return uint64_t(st.st_size);
}

FolderNames namesInFolder(const std::string& folder)
{
    FolderNames out;
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        out.error = errno;
        return out;
    }
    for (;;) {
        // readdir() tells its end from an error only by errno.
        errno = 0;
        const dirent* entry = ::readdir(listing);
        if (entry == nullptr) {
            out.error = errno;
            break;
        }
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            out.names.emplace_back(name);
    }
    ::closedir(listing);
    return out;
}

bool isWritable(const std::string& path)
{
    struct stat st {
    };
    // Root passes access(W_OK) for any file, so the mode bits decide first.
    return ::stat(path.c_str(), &st) == 0 && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

std::string currentDirectory()
{
    std::vector<char> buffer(PATH_MAX);
    if (::getcwd(buffer.data(), buffer.size()) == nullptr)
        return ".";
    return buffer.data();
}

void setCurrentDirectory(const std::string& path)
{
    (void)::chdir(path.c_str());
}

std::string folderOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    // "/a" gives "/", since cutting at slash 0 would leave an empty folder.
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string lastComponentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string inFolder(const std::string& folder, const std::string& name)
{
    // Undoes folderOf's "." so that a bare name stays bare.
    if (folder.empty() || folder == ".")
        return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::optional<std::string> resolvedPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    // errno stays as realpath set it; Replacement::begin reports it.
    if (real == nullptr)
        return std::nullopt;
    std::string result = real;
    std::free(real);
    return result;
}

std::string resolvedPathToWrite(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    if (real == nullptr)
        throw Error::cannotCreate(path, errno);
    std::string result = real;
    std::free(real);
    return result;
}

std::string withExtension(const std::string& path, const std::string& extension)
{
    const auto dot = path.find_last_of('.');
    const auto separator = path.find_last_of("/\\:");
    // A dot before the last separator belongs to a folder: "a.b/c" with ".x" gives "a.b/c.x".
    if (dot == std::string::npos || (separator != std::string::npos && dot < separator))
        return path + extension;
    return path.substr(0, dot) + extension;
}

} // namespace tw
