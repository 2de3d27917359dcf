#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Names of files and folders; nothing here opens a file.
namespace tw
{

// Removes a file; false when it could not be removed.
bool deleteFile(const std::string& path);
// True only for an existing regular file (a folder of that name does not count).
bool isRegularFile(const std::string& path);
// True only for an existing folder (a link to one counts).
bool isFolder(const std::string& path);
// The size of an existing regular file; nothing for anything else.
std::optional<uint64_t> regularFileSize(const std::string& path);
// The names a folder holds, "." and ".." left out, in the order the system
// lists them; the error number when it cannot be listed, or listed whole.
struct FolderNames {
    std::vector<std::string> names;
    int error = 0;
};
FolderNames namesInFolder(const std::string& folder);
// Whether the process may write this file (the permission, not the folder).
bool isWritable(const std::string& path);
std::string currentDirectory();
void setCurrentDirectory(const std::string& path);
// The folder part of a path ("." when there is none).
std::string folderOf(const std::string& path);
// The last component of a path.
std::string lastComponentOf(const std::string& path);
// `folder`/`name`, or `name` alone when the folder is "." or empty.
std::string inFolder(const std::string& folder, const std::string& name);
// The path with every symbolic link resolved; empty when that cannot be
// done (a link into nowhere, a loop, a path longer than the system takes).
std::optional<std::string> resolvedPath(const std::string& path);
// The same for a file that is to be written where it really lies: throws
// Error::cannotCreate(path), with the system's reason, when its path cannot
// be resolved.
std::string resolvedPathToWrite(const std::string& path);
// Replaces the extension of the last component (from its last "."), or
// appends one when it has none.
std::string withExtension(const std::string& path, const std::string& extension);

} // namespace tw
