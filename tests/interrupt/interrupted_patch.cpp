// Interrupts the command line's patch, restore, FPA script and extract
// --force of a 16 MiB CG15 file at many moments (SIGKILL, SIGTERM, SIGINT in
// turn; at a random time within the command's length, or right after the
// k-th name change the command makes in its folders) and looks at what each
// run left: the CG15 file must be the whole old or the whole new file, a
// ".Bak" the whole old one, a style backup or script whole, no input changed,
// and no staging file may be left behind by a signal the program can catch;
// a caught signal leaves the whole old set of files or the whole new one.
// What SIGKILL leaves must be put right by the next command of the user:
// then every set is whole, old or new (a patch whose CG15 file was replaced
// keeps the loaded file's bytes in its ".Bak"), and no staging file is left.
// As root, extract also runs as an unprivileged user into a folder it may
// write but not list (mode 0300), which no sweep can look into. Prints the
// outcomes; exits 1 on the first broken promise. Run by `./tintwright.sh
// test` with the benchmarks, not as a unit test: it takes a while and
// depends on timing. FOLDER (default: the temporary folder) is where the
// runs happen, for instance a FUSE mount.
//   interrupted_patch CLI [runs] [FOLDER]
#include "support/builders.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <poll.h>
#include <random>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using fixtures::Bytes;

namespace
{

// The unprivileged user of the 0300 rounds: one with no other files here.
constexpr uid_t user = 4244;

void writeFile(const fs::path& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

using Set = std::map<std::string, Bytes>; // file name: bytes

Set readSet(const fs::path& folder, const Set& names)
{
    Set found;
    for (const auto& [name, bytes] : names) {
        if (fs::exists(folder / name))
            found[name] = readFile(folder / name);
    }
    return found;
}

enum class Command { Patch, Restore, Fpa, Extract, ExtractUnlistable };

struct CommandCase {
    Command command;
    const char* name;
    std::vector<std::string> args;
};

const CommandCase cases[] = {
    { Command::Patch, "patch", { "patch", "phone.smg", "--slot", "1=style.sch" } },
    { Command::Restore, "restore", { "restore", "phone.smg" } },
    { Command::Fpa, "fpa", { "fpa", "phone.smg", "--slot", "1=style.sch" } },
    { Command::Extract, "extract --force", { "extract", "phone.smg", "-o", "out", "--force" } },
    { Command::ExtractUnlistable, "extract --force into 0300", { "extract", "phone.smg", "-o", "out", "--force" } },
};

bool isExtract(Command c)
{
    return c == Command::Extract || c == Command::ExtractUnlistable;
}

// The user's next command: it writes where the interrupted one did.
std::vector<std::string> nextCommandAfter(Command c)
{
    std::vector<std::string> args { "fpa", "phone.smg", "--slot", "1=style.sch" };
    if (isExtract(c)) {
        args.push_back("-o");
        args.push_back("out");
    }
    return args;
}

// Where the unprivileged user keeps its state: a folder of its own.
fs::path userHome(const fs::path& root)
{
    return root / "user-home";
}

pid_t start(const std::string& cli, const fs::path& folder, const std::vector<std::string>& args, bool unprivileged,
    const fs::path& root)
{
    std::vector<std::string> line;
    if (unprivileged) {
        const std::string home = userHome(root).string();
        line = { "/usr/bin/setpriv", "--reuid=" + std::to_string(user), "--regid=" + std::to_string(user),
            "--clear-groups", "/usr/bin/env", "-i", "HOME=" + home, "XDG_STATE_HOME=" + home + "/state",
            "PATH=/usr/bin:/bin" };
    }
    line.push_back(cli);
    line.insert(line.end(), args.begin(), args.end());
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        std::vector<char*> argv;
        for (std::string& a : line)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

int waitFor(pid_t pid)
{
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

// Whether the command has ended, leaving it to be waited for.
bool hasEnded(pid_t pid)
{
    siginfo_t info {};
    return ::waitid(P_PID, id_t(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 || info.si_pid != 0;
}

// Name changes (a name made, removed or renamed) in the folders a command
// writes, counted as they come.
class NameChanges
{
public:
    explicit NameChanges(const std::vector<fs::path>& folders)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        for (const fs::path& f : folders)
            ::inotify_add_watch(fd_, f.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~NameChanges() { ::close(fd_); }
    NameChanges(const NameChanges&) = delete;
    NameChanges& operator=(const NameChanges&) = delete;

    // Whether a file was renamed onto `name` (in any of the folders) since
    // watchFor(name).
    void watchFor(const std::string& name) { watched_ = name; }
    bool arrived() const { return arrived_; }

    // Waits up to `ms` for more; the number seen so far.
    int seen(int ms)
    {
        pollfd p { fd_, POLLIN, 0 };
        if (::poll(&p, 1, ms) > 0) {
            alignas(inotify_event) char buffer[8192];
            for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
                for (ssize_t at = 0; at < n;) {
                    const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                    if (!(event->mask & IN_Q_OVERFLOW))
                        ++count_;
                    if ((event->mask & IN_MOVED_TO) && event->len > 0 && watched_ == event->name)
                        arrived_ = true;
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
        }
        return count_;
    }

private:
    int fd_;
    int count_ = 0;
    std::string watched_;
    bool arrived_ = false;
};

struct Files {
    Bytes original;
    Bytes patched;
    Bytes older; // another firmware: its styles are the old set extract replaces, its file the old .Bak
    Bytes style;
    Bytes styleBackup;
    Bytes olderStyleBackup;
    Bytes script;
    Set oldSet;
    Set newSet;
};

std::vector<fs::path> foldersOf(const fs::path& folder, Command c)
{
    if (isExtract(c))
        return { folder, folder / "out" };
    return { folder };
}

// A fresh folder holding what the command starts from: the CG15 file and
// the SpColour file; for the patch an older ".Bak" and style backup, for
// restore the patched file and its ".Bak", for extract the older set of
// styles in out/.
void lay(const fs::path& folder, const Files& f, Command command)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeFile(folder / "phone.smg", command == Command::Restore ? f.patched : f.original);
    writeFile(folder / "style.sch", f.style);
    if (command == Command::Restore)
        writeFile(folder / "phone.Bak", f.original);
    if (command == Command::Patch) {
        writeFile(folder / "phone.Bak", f.older);
        writeFile(folder / "Moto.sch", f.olderStyleBackup);
    }
    if (isExtract(command)) {
        fs::create_directory(folder / "out");
        for (const auto& [name, bytes] : f.oldSet)
            writeFile(folder / "out" / name, bytes);
    }
    if (command == Command::ExtractUnlistable) {
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            (void)::lchown(entry.path().c_str(), user, user);
        (void)::chown(folder.c_str(), user, user);
        ::chmod((folder / "out").c_str(), 0300);
    }
}

// Anything of the staging names' shape counts, so a name the program
// should not have left is never overlooked.
bool isStaging(const std::string& name)
{
    return name.starts_with(".tw-") && name.ends_with(".part");
}

enum class When { RightAfter, AfterTheNextCommand };

// What a run left, judged; empty when every promise holds. Right after a
// SIGKILL, staging files and a half-placed set may remain (`strays` gets
// the staging names); once the next command ran, nothing of the kind.
std::string judge(
    const fs::path& folder, const Files& f, Command command, int signal, When when, std::vector<std::string>& strays)
{
    const bool whole = signal != SIGKILL || when == When::AfterTheNextCommand;
    const Bytes now = readFile(folder / "phone.smg");
    if (now != f.original && now != f.patched)
        return "the CG15 file is torn";
    if (readFile(folder / "style.sch") != f.style)
        return "the SpColour file changed";
    if (command != Command::Restore && command != Command::Patch && now != f.original)
        return "the command changed the CG15 file";
    if (fs::exists(folder / "ColourStyle.fpa") && readFile(folder / "ColourStyle.fpa") != f.script)
        return "the script is not whole";
    if (command == Command::Restore && readFile(folder / "phone.Bak") != f.original)
        return "the .Bak is not whole";
    if (command == Command::Patch) {
        const Bytes backup = readFile(folder / "phone.Bak");
        const Bytes styleBackup = readFile(folder / "Moto.sch");
        if (backup != f.older && backup != f.original)
            return "the .Bak is not whole";
        if (styleBackup != f.olderStyleBackup && styleBackup != f.styleBackup)
            return "the style backup is not whole";
        // The loaded bytes are never left only under a staging name, which
        // the next command removes: a patched file has its backups beside it.
        if (now == f.patched && (backup != f.original || styleBackup != f.styleBackup))
            return "patched without its backups";
        if (whole && now == f.original && (backup != f.older || styleBackup != f.olderStyleBackup))
            return "the old firmware with a mix of old and new backups";
    }
    if (isExtract(command)) {
        const Set found = readSet(folder / "out", f.newSet);
        if (found.size() != f.newSet.size())
            return "a style of the set is missing";
        for (const auto& [name, bytes] : found) {
            if (bytes != f.oldSet.at(name) && bytes != f.newSet.at(name))
                return name + " is not whole";
        }
        if (whole && found != f.oldSet && found != f.newSet)
            return "a mix of the old and the new set";
    }
    const std::set<std::string> known { "phone.smg", "phone.Bak", "style.sch", "Moto.sch", "ColourStyle.fpa", "out" };
    for (const fs::path& where : foldersOf(folder, command)) {
        for (const auto& entry : fs::directory_iterator(where)) {
            const std::string name = entry.path().filename().string();
            if (where == folder ? known.contains(name) : (f.newSet.contains(name) || name == "ColourStyle.fpa"))
                continue;
            if (!isStaging(name) || whole)
                return "left behind: " + name;
            strays.push_back(name);
        }
    }
    return {};
}

// Records of the killed runs still in a state folder: each names its run's
// process ("placing-MARK-PID-START").
std::vector<std::string> recordsOf(const fs::path& stateFolder, const std::set<pid_t>& killed)
{
    std::vector<std::string> left;
    if (!fs::exists(stateFolder / "tintwright"))
        return left;
    for (const auto& entry : fs::directory_iterator(stateFolder / "tintwright")) {
        const std::string name = entry.path().filename().string();
        const size_t first = name.find('-', std::strlen("placing-"));
        const size_t second = first == std::string::npos ? first : name.find('-', first + 1);
        if (name.starts_with("placing-") && second != std::string::npos
            && killed.contains(pid_t(std::atol(name.substr(first + 1, second - first - 1).c_str()))))
            left.push_back(name);
    }
    return left;
}

// Whether the unprivileged user can reach `folder` (a FUSE mount made by
// root without allow_other cannot be reached).
bool userReaches(const fs::path& folder)
{
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(::setresgid(user, user, user) == 0 && ::setresuid(user, user, user) == 0
                    && ::access(folder.c_str(), X_OK) == 0
                ? 0
                : 1);
    return waitFor(pid) == 0;
}

Set extracted(const std::string& cli, const fs::path& folder, const Bytes& firmware)
{
    fs::remove_all(folder);
    fs::create_directories(folder / "out");
    writeFile(folder / "phone.smg", firmware);
    if (waitFor(start(cli, folder, { "extract", "phone.smg", "-o", "out" }, false, {})) != 0)
        return {};
    Set set;
    for (const auto& entry : fs::directory_iterator(folder / "out"))
        set[entry.path().filename().string()] = readFile(entry.path());
    return set;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: interrupted_patch CLI [runs] [FOLDER]\n");
        return 2;
    }
    const std::string cli = fs::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 120;
    const fs::path base = argc > 3 ? fs::path(argv[3]) : fs::temp_directory_path();
    const fs::path root = base / ("tintwright-interrupt-" + std::to_string(::getpid()));
    fs::create_directories(root);
    // The runs keep their records in a state folder of their own.
    const fs::path stateFolder = root / "state";
    fs::create_directory(stateFolder);
    ::setenv("XDG_STATE_HOME", stateFolder.c_str(), 1);

    fixtures::Cg15Shape shape;
    shape.size = size_t(16) << 20;
    Files f;
    f.original = fixtures::cg15(shape);
    shape.styleTableOffset += 6; // other bytes in every style
    f.older = fixtures::cg15(shape);
    f.style = fixtures::spColour("Fresh", 0x5A);
    f.olderStyleBackup = fixtures::spColour("Moto", 0x33);
    f.oldSet = extracted(cli, root / "older", f.older);
    f.newSet = extracted(cli, root / "newer", f.original);
    if (f.newSet.size() != 6 || f.oldSet.size() != 6 || f.oldSet == f.newSet) {
        std::fprintf(stderr, "the two sets of styles to extract are not six different files each\n");
        return 1;
    }

    std::vector<CommandCase> commands;
    for (const CommandCase& c : cases) {
        if (c.command != Command::ExtractUnlistable)
            commands.push_back(c);
        else if (::geteuid() != 0)
            std::printf("extract into a 0300 folder skipped: it needs root to run as an unprivileged user\n");
        else if (!userReaches(root))
            std::printf("extract into a 0300 folder skipped: user %u cannot reach %s\n", user, root.c_str());
        else
            commands.push_back(c);
    }
    if (commands.size() == std::size(cases)) {
        for (const fs::path& folder : { userHome(root), userHome(root) / "state" }) {
            fs::create_directories(folder);
            ::chmod(folder.c_str(), 0700);
            (void)::chown(folder.c_str(), user, user);
        }
    }

    // One run of each to its end: what each makes, how long it takes and
    // how many names it changes.
    std::map<Command, long> lengthUs;
    std::map<Command, int> nameChanges;
    const fs::path probe = root / "probe";
    for (const CommandCase& c : commands) {
        lay(probe, f, c.command);
        NameChanges changes(foldersOf(probe, c.command));
        const auto begun = Clock::now();
        if (waitFor(start(cli, probe, c.args, c.command == Command::ExtractUnlistable, root)) != 0) {
            std::fprintf(stderr, "the uninterrupted %s failed\n", c.name);
            return 1;
        }
        lengthUs[c.command] = long(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count());
        nameChanges[c.command] = std::max(1, changes.seen(100));
        if (c.command == Command::Patch) {
            f.patched = readFile(probe / "phone.smg");
            f.styleBackup = readFile(probe / "Moto.sch");
        }
        if (c.command == Command::Fpa)
            f.script = readFile(probe / "ColourStyle.fpa");
        if (isExtract(c.command) && readSet(probe / "out", f.newSet) != f.newSet) {
            std::fprintf(stderr, "the uninterrupted %s wrote another set\n", c.name);
            return 1;
        }
        std::printf("uninterrupted %s of a 16 MiB file: %.1f ms, %d name changes\n", c.name,
            double(lengthUs[c.command]) / 1000, nameChanges[c.command]);
    }
    std::printf("%d interrupted runs follow, in %s\n", runs, root.c_str());

    std::mt19937 random(std::random_device {}());
    const int signals[] = { SIGKILL, SIGTERM, SIGINT };
    std::map<std::string, int> outcomes;
    struct Killed {
        fs::path folder;
        const CommandCase* command;
        bool replaced; // killed once the CG15 file was replaced: the next command goes forward
    };
    std::vector<Killed> killed; // what SIGKILL left, for the next command
    std::set<pid_t> killedPids;
    for (int run = 0; run < runs; ++run) {
        const int signal = signals[run % 3];
        const CommandCase& c = commands[(size_t(run) / 3) % commands.size()];
        // In turn: at a random time, right after a chosen name change, or
        // (for the commands that replace it) right after the CG15 file was
        // replaced, when only letting go of the old files is left.
        int kind = int(size_t(run) / (3 * commands.size())) % 3;
        if (kind == 2 && c.command != Command::Patch && c.command != Command::Restore)
            kind = 1;
        const fs::path folder = root / ("run-" + std::to_string(run));
        lay(folder, f, c.command);
        NameChanges changes(foldersOf(folder, c.command));
        const pid_t pid = start(cli, folder, c.args, c.command == Command::ExtractUnlistable, root);
        std::string moment;
        if (kind == 2) {
            moment = "once the CG15 file was replaced";
            changes.watchFor("phone.smg");
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (!changes.arrived() && Clock::now() < deadline && !hasEnded(pid))
                changes.seen(1);
        } else if (kind == 1) {
            const int k = std::uniform_int_distribution<int>(1, nameChanges[c.command])(random);
            moment = "after name change " + std::to_string(k);
            const auto deadline = Clock::now() + std::chrono::seconds(10);
            while (changes.seen(1) < k && Clock::now() < deadline && !hasEnded(pid))
                ;
        } else {
            const long us = std::uniform_int_distribution<long>(0, lengthUs[c.command] * 6 / 5)(random);
            moment = "at " + std::to_string(us / 1000) + " ms";
            std::this_thread::sleep_for(std::chrono::microseconds(us));
        }
        ::kill(pid, signal);
        waitFor(pid);

        std::vector<std::string> strays;
        const std::string broken = judge(folder, f, c.command, signal, When::RightAfter, strays);
        if (!broken.empty()) {
            std::printf("run %d (%s, %s %s): %s\n", run, c.name, strsignal(signal), moment.c_str(), broken.c_str());
            return 1;
        }
        std::string outcome = std::string(c.name) + ", " + strsignal(signal) + ": ";
        if (c.command == Command::Fpa)
            outcome += fs::exists(folder / "ColourStyle.fpa") ? "written" : "not written";
        else if (isExtract(c.command))
            outcome += readSet(folder / "out", f.newSet) == f.newSet ? "new set"
                : readSet(folder / "out", f.newSet) == f.oldSet      ? "old set"
                                                                     : "a mix";
        else
            outcome += readFile(folder / "phone.smg") == f.patched ? "patched" : "old file";
        ++outcomes[outcome + (strays.empty() ? "" : ", staging left")];
        if (signal == SIGKILL) {
            killed.push_back({ folder, &c, kind == 2 && changes.arrived() });
            killedPids.insert(pid);
        } else {
            fs::remove_all(folder);
        }
    }
    for (const auto& [outcome, count] : outcomes)
        std::printf("  %-60s %d\n", outcome.c_str(), count);

    // The next command of the user, in each folder a kill left, puts right
    // what it left (staging files once they are old enough to be known
    // abandoned).
    if (!killed.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    for (const Killed& k : killed) {
        if (waitFor(start(cli, k.folder, nextCommandAfter(k.command->command),
                k.command->command == Command::ExtractUnlistable, root))
            != 0) {
            std::printf("%s: the next command failed\n", k.folder.c_str());
            return 1;
        }
    }
    for (const Killed& k : killed) {
        std::vector<std::string> strays;
        std::string broken = judge(k.folder, f, k.command->command, SIGKILL, When::AfterTheNextCommand, strays);
        const Bytes replacedBy = k.command->command == Command::Patch ? f.patched : f.original;
        if (broken.empty() && k.replaced && readFile(k.folder / "phone.smg") != replacedBy)
            broken = "the CG15 file was replaced, and put back";
        if (!broken.empty()) {
            std::printf("%s (%s), after the next command: %s\n", k.folder.c_str(), k.command->name, broken.c_str());
            return 1;
        }
    }
    for (const fs::path& state : { stateFolder, userHome(root) / "state" }) {
        for (const std::string& record : recordsOf(state, killedPids)) {
            std::printf("%s: a record of a killed run stayed: %s\n", state.c_str(), record.c_str());
            return 1;
        }
    }
    const auto afterReplacing = std::count_if(killed.begin(), killed.end(), [](const Killed& k) { return k.replaced; });
    std::printf("no torn file, no input lost, every backup, script and set whole; SIGKILL in %zu of %d runs (%ld once "
                "the CG15 file was replaced), all put right by the next command\n",
        killed.size(), runs, long(afterReplacing));
    fs::remove_all(root);
    return 0;
}
