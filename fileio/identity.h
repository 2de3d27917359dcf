#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

namespace tw
{

// What tells one file on disk from another, and a file from its later self.
// Any write changes the status-change time, even one that puts the
// modification time back afterwards, and no program can set it by hand.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
    // The same file, whatever became of its bytes since.
    bool sameFileAs(const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

FileIdentity identityOf(const struct stat& st);
// The file a name stands for, links followed; empty when there is none.
std::optional<FileIdentity> identityAt(const std::string& path);
// The entry itself, a link not followed; empty when there is none.
std::optional<FileIdentity> entryAt(const std::string& path);

} // namespace tw
