// The later run's side of a placing record (placing_record.h): a record of
// a run that has ended is read, and each set it left open is brought to one
// whole state, forward or back.
#include "fileio/error.h"
#include "fileio/folder_lock.h"
#include "fileio/placing_record.h"
#include "fileio/private_folder.h"
#include "fileio/record_lines.h"
#include "fileio/staging_names.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio> // renameat2, RENAME_EXCHANGE
#include <dirent.h>
#include <fcntl.h>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tw::placing_record
{
namespace
{

// Another command placing into a folder of the set holds it for a moment;
// a set it keeps longer waits for a later command.
constexpr std::chrono::milliseconds lockPatience { 500 };

struct Folder {
    dev_t device = 0;
    ino_t inode = 0;
    std::string path;
    int fd = -1; // O_PATH, once found to be that folder
};

struct RecordedFile {
    long set = 0;
    File::Role role = File::Role::Output;
    size_t folder = 0;
    std::string name, also, staged, kept;
    FileIdentity placed;
    std::optional<FileIdentity> old;
};

struct Record {
    std::vector<Folder> folders;
    std::vector<std::pair<size_t, std::string>> staging;
    std::vector<RecordedFile> files;
    std::vector<long> ended;

    ~Record()
    {
        for (const Folder& f : folders) {
            if (f.fd >= 0)
                ::close(f.fd);
        }
    }
};

std::vector<std::string_view> fieldsOf(std::string_view line)
{
    std::vector<std::string_view> fields;
    for (size_t at = 0;;) {
        const size_t space = line.find(' ', at);
        fields.push_back(line.substr(at, space == std::string_view::npos ? space : space - at));
        if (space == std::string_view::npos)
            return fields;
        at = space + 1;
    }
}

template <typename Number> bool read(std::string_view field, Number& value)
{
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    return error == std::errc() && end == field.data() + field.size();
}

// A name within its folder: no path, no way out of it.
bool readName(std::string_view field, std::string& name, bool mayBeNone)
{
    const auto bytes = lines::bytesOf(field);
    if (!bytes || (bytes->empty() && !mayBeNone))
        return false;
    name = *bytes;
    return name.find('/') == std::string::npos && name.find('\0') == std::string::npos && name != "." && name != "..";
}

bool readIdentity(std::string_view device, std::string_view inode, std::optional<FileIdentity>& id)
{
    if (device == "-" && inode == "-") {
        id.reset();
        return true;
    }
    FileIdentity found;
    if (!read(device, found.device) || !read(inode, found.inode))
        return false;
    id = found;
    return true;
}

bool readLine(std::string_view line, Record& r)
{
    const auto f = fieldsOf(line);
    const auto folderAt
        = [&](std::string_view field, size_t& index) { return read(field, index) && index < r.folders.size(); };
    if (f[0] == "folder" && f.size() == 5) {
        Folder folder;
        size_t index = 0;
        const auto path = lines::bytesOf(f[4]);
        if (!read(f[1], index) || index != r.folders.size() || !read(f[2], folder.device) || !read(f[3], folder.inode)
            || !path || !path->starts_with('/'))
            return false;
        folder.path = *path;
        r.folders.push_back(std::move(folder));
        return true;
    }
    if (f[0] == "staging" && f.size() == 3) {
        size_t folder = 0;
        std::string name;
        if (!folderAt(f[1], folder) || !readName(f[2], name, false))
            return false;
        r.staging.emplace_back(folder, std::move(name));
        return true;
    }
    if (f[0] == "file" && f.size() == 14) {
        RecordedFile file;
        std::optional<FileIdentity> placed;
        if (!read(f[1], file.set) || (f[2] != "output" && f[2] != "replaced") || !folderAt(f[3], file.folder)
            || !readName(f[4], file.name, false) || !readName(f[5], file.also, true)
            || !readIdentity(f[6], f[7], placed) || !placed || !read(f[8], placed->size)
            || !read(f[9], placed->modifiedNs) || !readIdentity(f[10], f[11], file.old)
            || !readName(f[12], file.staged, true) || !readName(f[13], file.kept, true))
            return false;
        file.role = f[2] == "replaced" ? File::Role::Replaced : File::Role::Output;
        file.placed = *placed;
        r.files.push_back(std::move(file));
        return true;
    }
    if (f[0] == "end" && f.size() == 2) {
        long set = 0;
        if (!read(f[1], set))
            return false;
        r.ended.push_back(set);
        return true;
    }
    return false;
}

// The record's lines; a last line cut short (a power cut in its write) was
// never in force. Nothing when any whole line is not one the program writes.
std::optional<Record> parse(const std::string& text)
{
    Record r;
    size_t at = 0;
    for (bool first = true;; first = false) {
        const size_t end = text.find('\n', at);
        if (end == std::string::npos)
            return r;
        const std::string_view line(text.data() + at, end - at);
        if (first ? line != lines::header : !readLine(line, r))
            return std::nullopt;
        at = end + 1;
    }
}

std::optional<std::string> contentsOf(int fd)
{
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return text;
        text.append(buffer, size_t(n));
        if (text.size() > lines::largestRecord)
            return std::nullopt;
    }
}

// The names of one folder, as the record's proofs look at them.
class Names
{
public:
    explicit Names(int folder)
        : folder_(folder)
    {
    }

    std::optional<struct stat> entry(const std::string& name) const
    {
        struct stat st {
        };
        if (name.empty() || ::fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
            return std::nullopt;
        return st;
    }
    bool exists(const std::string& name) const { return entry(name).has_value(); }
    // The new file as the run made it: written since, it is the user's.
    bool holdsNew(const std::string& name, const FileIdentity& placed) const
    {
        const auto st = entry(name);
        return st && S_ISREG(st->st_mode) && st->st_dev == placed.device && st->st_ino == placed.inode
            && st->st_size == placed.size && identityOf(*st).modifiedNs == placed.modifiedNs;
    }
    bool holds(const std::string& name, const FileIdentity& file) const
    {
        const auto st = entry(name);
        return st && st->st_dev == file.device && st->st_ino == file.inode;
    }
    bool sameFile(const std::string& a, const std::string& b) const
    {
        const auto x = entry(a);
        const auto y = entry(b);
        return x && y && x->st_dev == y->st_dev && x->st_ino == y->st_ino;
    }
    // What the run kept of the old file under a staging name.
    bool keepsOld(const RecordedFile& f, const std::string& name) const
    {
        return exists(name) && !holdsNew(name, f.placed);
    }
    bool oldKept(const RecordedFile& f) const { return keepsOld(f, f.staged) || keepsOld(f, f.kept); }

    void remove(const std::string& name) const { (void)::unlinkat(folder_, name.c_str(), 0); }
    // An old file the run kept: it goes when it is the one recorded, else
    // only by the sweep's proofs.
    void removeOld(const RecordedFile& f, const std::string& name) const
    {
        if (f.old && holds(name, *f.old))
            remove(name);
        else
            staging::removeIfAbandoned(folder_, name.c_str());
    }
    // 0, or the error number of the exchange that failed.
    int exchange([[maybe_unused]] const std::string& a, [[maybe_unused]] const std::string& b) const
    {
#if defined(RENAME_EXCHANGE)
        return ::renameat2(folder_, a.c_str(), folder_, b.c_str(), RENAME_EXCHANGE) == 0 ? 0 : errno;
#else
        return ENOSYS;
#endif
    }
    bool rename(const std::string& from, const std::string& to) const
    {
        return ::renameat(folder_, from.c_str(), folder_, to.c_str()) == 0;
    }

private:
    int folder_;
};

// Whether the set had passed its point of no return.
bool goesForward(const Record& r, const std::vector<const RecordedFile*>& set)
{
    for (const RecordedFile* f : set) {
        if (f->role != File::Role::Replaced)
            continue;
        const Names names(r.folders[f->folder].fd);
        if (!f->also.empty() && names.holdsNew(f->also, f->placed))
            return true;
        if (!names.holdsNew(f->name, f->placed))
            return false;
        // What the exchange gave back must be the file replaced; another
        // one, renamed onto the name just before, the run would have put
        // back, and so does this.
        return !(names.keepsOld(*f, f->staged) && !(f->old && names.holds(f->staged, *f->old)));
    }
    // A set that replaces nothing was being settled once an old file it
    // kept is gone while its new file holds the name.
    return std::any_of(set.begin(), set.end(), [&](const RecordedFile* f) {
        const Names names(r.folders[f->folder].fd);
        return f->old && names.holdsNew(f->name, f->placed) && !names.oldKept(*f);
    });
}

// As settling would have done: the old files the run kept go.
void forward(const Names& names, const RecordedFile& f)
{
    for (const std::string* name : { &f.staged, &f.kept }) {
        if (names.keepsOld(f, *name))
            names.removeOld(f, *name);
    }
}

// As putting back would have done: the old file under its name again, or
// the name free again.
void back(const Names& names, const RecordedFile& f)
{
    if (names.holdsNew(f.name, f.placed)) {
        if (names.keepsOld(f, f.staged)) {
            const int error = names.exchange(f.staged, f.name);
            if (error == 0) {
                // Checked afterwards: a file put under the name meanwhile is
                // given its name back.
                if (!names.holdsNew(f.staged, f.placed))
                    (void)names.exchange(f.staged, f.name);
            } else if (isNotSupported(error)) {
                (void)names.rename(f.staged, f.name);
            }
        } else if (names.keepsOld(f, f.kept)) {
            (void)names.rename(f.kept, f.name);
        } else if (!f.old) {
            names.remove(f.name);
        }
        // Else the old file is gone: the new one stays rather than no file.
    } else if (!f.kept.empty() && names.sameFile(f.kept, f.name)) {
        // A second name of the old file, which was never replaced.
        names.remove(f.kept);
    }
}

void bringToWhole(const Record& r, const std::vector<const RecordedFile*>& set)
{
    const bool onward = goesForward(r, set);
    for (const RecordedFile* f : set) {
        const Names names(r.folders[f->folder].fd);
        if (onward)
            forward(names, *f);
        else
            back(names, *f);
        // The new file under its staging name: unplaced, or a second name
        // of it where it was placed by a link.
        if (names.holdsNew(f->staged, f->placed))
            names.remove(f->staged);
    }
}

// Finds each folder again, by its path and then its identity.
void findFolders(Record& r)
{
    for (Folder& f : r.folders) {
        const int fd = ::open(f.path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        struct stat st {
        };
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_dev == f.device && st.st_ino == f.inode)
            f.fd = fd;
        else if (fd >= 0)
            ::close(fd);
    }
}

// True when the record has nothing left to do.
bool takeUp(Record& r)
{
    findFolders(r);
    bool done = true;
    std::vector<long> sets;
    for (const RecordedFile& f : r.files) {
        if (std::find(sets.begin(), sets.end(), f.set) == sets.end()
            && std::find(r.ended.begin(), r.ended.end(), f.set) == r.ended.end())
            sets.push_back(f.set);
    }
    for (const long id : sets) {
        std::vector<const RecordedFile*> set;
        std::vector<std::string> folders;
        bool found = true;
        for (const RecordedFile& f : r.files) {
            if (f.set != id)
                continue;
            set.push_back(&f);
            found = found && r.folders[f.folder].fd >= 0;
            folders.push_back(r.folders[f.folder].path);
        }
        if (!found) {
            done = false;
            continue;
        }
        try {
            const FolderLocks held = FolderLocks::take(folders, lockPatience);
            bringToWhole(r, set);
        } catch (const Error&) {
            done = false; // another command places there now
        }
    }
    for (const auto& [folder, name] : r.staging) {
        const int fd = r.folders[folder].fd;
        if (fd < 0) {
            done = false;
            continue;
        }
        staging::removeIfAbandoned(fd, name.c_str());
        if (Names(fd).exists(name))
            done = false;
    }
    return done;
}

void takeUpRecord(int state, const std::string& name)
{
    const int fd = ::openat(state, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {
    };
    struct stat entry {
    };
    // Locked by nobody, and still the record under that name (another
    // command may have taken it up and removed it meanwhile).
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid()
        && ::fstatat(state, name.c_str(), &entry, AT_SYMLINK_NOFOLLOW) == 0 && entry.st_dev == st.st_dev
        && entry.st_ino == st.st_ino) {
        const auto text = contentsOf(fd);
        auto record = text ? parse(*text) : std::nullopt;
        if (record && takeUp(*record))
            ::unlinkat(state, name.c_str(), 0);
    }
    ::close(fd);
}

} // namespace

void recoverEndedRuns() noexcept
{
    const int state = private_folder::stateFolder();
    const auto self = staging::thisRun();
    if (state < 0 || !self)
        return;
    try {
        std::vector<std::string> ended;
        DIR* listing = ::fdopendir(::dup(state));
        if (listing == nullptr)
            return;
        // The descriptors share one offset: an earlier listing left it at the end.
        ::rewinddir(listing);
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (!name.starts_with(lines::recordPrefix))
                continue;
            const auto owner = staging::ownerOfText(name.substr(sizeof lines::recordPrefix - 1));
            if (owner && *owner != *self && staging::hasEnded(*owner))
                ended.emplace_back(name);
        }
        ::closedir(listing);
        for (const std::string& name : ended)
            takeUpRecord(state, name);
    } catch (...) {
        // Out of memory: the records wait for a later command.
    }
}

} // namespace tw::placing_record
