#include "fileio/placing_record.h"

#include "fileio/paths.h"
#include "fileio/private_folder.h"
#include "fileio/record_lines.h"
#include "fileio/this_process.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::placing_record
{

namespace lines
{

std::string recordNameOf(const staging::Owner& owner)
{
    return recordPrefix + staging::textOf(owner);
}

std::string fieldOf(std::string_view bytes)
{
    static constexpr char digits[] = "0123456789abcdef";
    if (bytes.empty())
        return "-";
    std::string field;
    field.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        field += digits[uint8_t(c) >> 4];
        field += digits[uint8_t(c) & 0xF];
    }
    return field;
}

std::optional<std::string> bytesOf(std::string_view field)
{
    if (field == "-")
        return std::string();
    if (field.empty() || field.size() % 2 != 0)
        return std::nullopt;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    for (size_t i = 0; i < field.size(); i += 2) {
        const int high = digit(field[i]);
        const int low = digit(field[i + 1]);
        if (high < 0 || low < 0)
            return std::nullopt;
        bytes += char((high << 4) | low);
    }
    return bytes;
}

} // namespace lines

namespace
{

// The folder a file's names are in, spelt so that another process, in
// another current folder, finds it.
std::string absoluteFolderOf(const std::string& path)
{
    const std::string folder = folderOf(path);
    if (const auto real = resolvedPath(folder))
        return *real;
    return folder.starts_with('/') ? folder : currentDirectory() + '/' + folder;
}

std::string number(uint64_t value)
{
    return std::to_string(value);
}

// This process's record, made when it first has something to keep and
// removed when it has nothing left.
class Keeper
{
public:
    static Keeper& instance()
    {
        static Keeper keeper;
        return keeper;
    }

    // The record's functions below take this lock and then work on the
    // lists; the lock, not an interface, is what guards them.
    std::mutex mutex; // NOLINT(misc-non-private-member-variables-in-classes)

    // Whether the record can be written; a forked child starts a record of
    // its own, leaving its parent's as it is.
    bool open()
    {
        if (pid_ != thisProcessId()) {
            if (fd_ >= 0)
                ::close(fd_); // the parent's lock stays: it has its own descriptor
            fd_ = -1;
            folders_.clear();
            noted.clear();
            openSets.clear();
            pid_ = thisProcessId();
        }
        if (fd_ >= 0)
            return true;
        const int state = private_folder::stateFolder();
        const auto owner = staging::thisRun();
        if (state < 0 || !owner)
            return false;
        name_ = lines::recordNameOf(*owner);
        // Only this process makes its name: one left with it is its own.
        fd_ = ::openat(state, name_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return false;
        (void)::flock(fd_, LOCK_EX | LOCK_NB);
        length_ = 0;
        nameSynced_ = false;
        if (!append(std::string(lines::header) + '\n', false)) {
            drop();
            return false;
        }
        return true;
    }

    // The folder's index, with the line that defines it added to `text`
    // when the record has none yet.
    std::optional<size_t> folderIndex(const std::string& path, std::string& text)
    {
        const std::string folder = absoluteFolderOf(path);
        struct stat st {
        };
        if (::stat(folder.c_str(), &st) != 0)
            return std::nullopt;
        for (const Folder& f : folders_) {
            if (f.device == st.st_dev && f.inode == st.st_ino && f.path == folder)
                return f.index;
        }
        const size_t index = folders_.size();
        folders_.push_back({ st.st_dev, st.st_ino, folder, index });
        text += "folder " + number(index) + ' ' + number(st.st_dev) + ' ' + number(st.st_ino) + ' '
            + lines::fieldOf(folder) + '\n';
        return index;
    }

    // Appends whole lines and syncs them (and the record's name, once);
    // false, with the record as it was, when they cannot be written.
    bool append(const std::string& text, bool sync = true)
    {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                (void)::ftruncate(fd_, length_);
                return false;
            }
            done += size_t(n);
        }
        length_ += off_t(text.size());
        return !sync || this->sync();
    }

    // Makes what was written last, and the record's name once.
    bool sync()
    {
        if (fd_ < 0 || ::fsync(fd_) != 0)
            return false;
        if (!nameSynced_)
            nameSynced_ = ::fsync(private_folder::stateFolder()) == 0;
        return nameSynced_;
    }
    int descriptor() const { return fd_; }

    // Forgets folders added for lines that could not be written.
    void keepFolders(size_t count) { folders_.resize(std::min(count, folders_.size())); }
    size_t folderCount() const { return folders_.size(); }

    bool isThisProcess() const { return pid_ == thisProcessId(); }

    // Under `mutex`, as above.
    // NOLINTBEGIN(misc-non-private-member-variables-in-classes)
    std::vector<std::string> noted;
    std::vector<long> openSets;
    long nextSet = 1;
    // NOLINTEND(misc-non-private-member-variables-in-classes)

    // Nothing left to keep: the record goes.
    void dropIfIdle()
    {
        if (fd_ >= 0 && noted.empty() && openSets.empty())
            drop();
    }

private:
    struct Folder {
        dev_t device;
        ino_t inode;
        std::string path;
        size_t index;
    };

    void drop()
    {
        ::unlinkat(private_folder::stateFolder(), name_.c_str(), 0);
        ::close(fd_);
        fd_ = -1;
        folders_.clear();
        length_ = 0;
    }

    pid_t pid_ = 0;
    int fd_ = -1;
    std::string name_;
    off_t length_ = 0;
    bool nameSynced_ = false;
    std::vector<Folder> folders_;
};

const char* roleWord(File::Role role)
{
    return role == File::Role::Replaced ? "replaced" : "output";
}

std::string identityFields(const std::optional<FileIdentity>& id)
{
    return id ? number(id->device) + ' ' + number(id->inode) : std::string("- -");
}

} // namespace

Set Set::begin(const std::vector<File>& files, Sync sync) noexcept
{
    try {
        Keeper& keeper = Keeper::instance();
        const std::lock_guard lock(keeper.mutex);
        if (files.empty() || !keeper.open())
            return {};
        const long id = keeper.nextSet++;
        const size_t foldersBefore = keeper.folderCount();
        std::string text;
        // The files of a set mostly share a folder: each is looked at once.
        std::vector<std::pair<std::string, size_t>> seen;
        for (const File& f : files) {
            const std::string folderPath = folderOf(f.path);
            const auto known
                = std::find_if(seen.begin(), seen.end(), [&](const auto& s) { return s.first == folderPath; });
            const auto folder = known != seen.end() ? std::optional(known->second) : keeper.folderIndex(f.path, text);
            if (!folder) {
                keeper.keepFolders(foldersBefore);
                return {};
            }
            if (known == seen.end())
                seen.emplace_back(folderPath, *folder);
            text += "file " + number(uint64_t(id)) + ' ' + roleWord(f.role) + ' ' + number(*folder) + ' '
                + lines::fieldOf(lastComponentOf(f.path)) + ' '
                + lines::fieldOf(f.alsoPath.empty() ? "" : lastComponentOf(f.alsoPath)) + ' ' + identityFields(f.placed)
                + ' ' + number(uint64_t(f.placed.size)) + ' ' + std::to_string(f.placed.modifiedNs) + ' '
                + identityFields(f.old) + ' ' + lines::fieldOf(f.staged.empty() ? "" : lastComponentOf(f.staged)) + ' '
                + lines::fieldOf(f.kept.empty() ? "" : lastComponentOf(f.kept)) + '\n';
        }
        if (!keeper.append(text, sync == Sync::Now)) {
            keeper.keepFolders(foldersBefore);
            keeper.dropIfIdle();
            return {};
        }
        keeper.openSets.push_back(id);
        return Set(id);
    } catch (...) {
        // Out of memory: the set goes unrecorded, as where no record can be kept.
        return {};
    }
}

Set::Set(Set&& other) noexcept
    : id_(other.id_)
{
    other.id_ = 0;
}

Set& Set::operator=(Set&& other) noexcept
{
    if (this != &other) {
        end();
        id_ = other.id_;
        other.id_ = 0;
    }
    return *this;
}

int Set::descriptor() const noexcept
{
    if (id_ <= 0)
        return -1;
    Keeper& keeper = Keeper::instance();
    const std::lock_guard lock(keeper.mutex);
    return keeper.isThisProcess() ? keeper.descriptor() : -1;
}

// Not const, though the set's own fields stay: it syncs the record the set
// stands for.
void Set::sync() noexcept // NOLINT(readability-make-member-function-const)
{
    if (id_ <= 0)
        return;
    Keeper& keeper = Keeper::instance();
    const std::lock_guard lock(keeper.mutex);
    if (keeper.isThisProcess())
        (void)keeper.sync(); // not made last: the set goes on as one unrecorded would
}

void Set::end() noexcept
{
    if (id_ <= 0)
        return;
    const long id = id_;
    id_ = 0;
    try {
        Keeper& keeper = Keeper::instance();
        const std::lock_guard lock(keeper.mutex);
        if (!keeper.isThisProcess())
            return;
        std::erase(keeper.openSets, id);
        // Not synced: a set found again whole is left as it is.
        if (!keeper.openSets.empty() || !keeper.noted.empty())
            (void)keeper.append("end " + number(uint64_t(id)) + '\n', false);
        keeper.dropIfIdle();
    } catch (...) {
        // The record stays; the next command finds the set whole.
    }
}

void noteStagingName(const std::string& path) noexcept
{
    try {
        Keeper& keeper = Keeper::instance();
        const std::lock_guard lock(keeper.mutex);
        if (!keeper.open())
            return;
        const size_t foldersBefore = keeper.folderCount();
        std::string text;
        const auto folder = keeper.folderIndex(path, text);
        if (!folder)
            return;
        text += "staging " + number(*folder) + ' ' + lines::fieldOf(lastComponentOf(path)) + '\n';
        if (!keeper.append(text)) {
            keeper.keepFolders(foldersBefore);
            keeper.dropIfIdle();
            return;
        }
        keeper.noted.push_back(path);
    } catch (...) {
        // Unrecorded, as where no record can be kept.
    }
}

void forgetStagingName(const std::string& path) noexcept
{
    Keeper& keeper = Keeper::instance();
    const std::lock_guard lock(keeper.mutex);
    if (keeper.noted.empty() || !keeper.isThisProcess())
        return;
    const auto at = std::find(keeper.noted.begin(), keeper.noted.end(), path);
    if (at == keeper.noted.end())
        return;
    keeper.noted.erase(at);
    keeper.dropIfIdle();
}

bool isPending(const staging::Owner& owner) noexcept
{
    const int state = private_folder::stateFolder();
    if (state < 0)
        return false;
    try {
        struct stat st {
        };
        return ::fstatat(state, lines::recordNameOf(owner).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
    } catch (...) {
        return true; // not known: the names wait
    }
}

} // namespace tw::placing_record
