#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace tw {

// What tells one file on disk from another, and a file from its later self.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A file opened for reading while cooperating writers are kept out: it holds
// a shared advisory lock (flock), so a program that asks for an exclusive
// lock waits or fails. Programs that write without asking are not stopped;
// the patch therefore re-checks the identity before it trusts the file.
class InputFile {
public:
    // Throws Error("Unable to open file \"path\"") when it cannot be opened
    // for reading, is not a regular file, or a writer holds it.
    static InputFile open(const std::string& path);

    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Reads exactly buffer.size() bytes at `offset` or throws "Stream read error".
    void readAt(int64_t offset, std::span<uint8_t> buffer) const;
    int64_t size() const;
    FileIdentity identity() const;
    int descriptor() const { return fd_; }
    const std::string& path() const { return path_; }

private:
    InputFile(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    int fd_ = -1;
    std::string path_;
};

// A new file that appears under its final name only when it is complete:
// it is written beside the final name under a fresh name (never following a
// link planted there), synced, then renamed over the final name in one step.
// If it is dropped before commit, the staged file is removed.
class StagedFile {
public:
    // Throws Error("Unable to create file \"finalPath\"").
    static StagedFile create(const std::string& finalPath);
    // Stages a second name for the file `source` (the file `identity` names)
    // instead of a copy of it. Empty where the file system cannot link or the
    // file has other names already.
    static std::optional<StagedFile> createLink(const std::string& source, const FileIdentity& identity,
                                                const std::string& finalPath);

    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Appends bytes; throws "Stream write error".
    void write(std::span<const uint8_t> bytes);
    // Appends `length` bytes of `source` from `offset`, inside the kernel where
    // it can; throws "Stream read error" if the source ends early and
    // "Stream write error" if the write falls short.
    void copyFrom(const InputFile& source, int64_t offset, int64_t length);
    int64_t written() const { return written_; }
    // Gives the staged file the permission bits, owner and group of `model`
    // (owner and group only where the process may set them).
    void takeAttributesOf(const InputFile& model);

    // Syncs and closes the staged file; throws "Stream write error". After
    // it, the file is complete on disk and can be moved into place.
    void finish();
    // Moves the finished file over `target` (defaults to the final name) and
    // syncs the folder. Returns false, leaving the staged file in place, when
    // the file system refuses the rename.
    bool moveTo(const std::string& target);
    // finish() and moveTo(final name); a refused rename throws
    // "Unable to create file \"finalPath\"".
    void commit();

private:
    StagedFile(int fd, std::string stagedPath, std::string finalPath);
    void discard() noexcept;
    int fd_ = -1;
    std::string stagedPath_;
    std::string finalPath_;
    int64_t written_ = 0;
    bool placed_ = false;
};

// Removes a file; false when it could not be removed.
bool deleteFile(const std::string& path);
// True only for an existing regular file (a folder of that name does not count).
bool isRegularFile(const std::string& path);
// Whether the process may write this file (the permission, not the folder).
bool isWritable(const std::string& path);
std::string currentDirectory();
void setCurrentDirectory(const std::string& path);
// The folder part of a path ("." when there is none).
std::string folderOf(const std::string& path);
// The path with symbolic links resolved; the path itself when it cannot be.
std::string resolvedPath(const std::string& path);
// Replaces the extension of the last component (from its last "."), or
// appends one when it has none.
std::string withExtension(const std::string& path, const std::string& extension);

}  // namespace tw
