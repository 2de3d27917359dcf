// Interrupts the command line's patch, restore and FPA script of a 16 MiB
// CG15 file at many moments (SIGKILL, SIGTERM, SIGINT in turn, at a random
// time within the command's length) and looks at what each run left: the
// CG15 file must be the whole old or the whole new file, a ".Bak" the whole
// old one, a style backup or script whole, no input changed, and no staging
// file may be left behind by a signal the program can catch. What SIGKILL
// leaves must be removed by the next command on that folder. Prints the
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
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using fixtures::Bytes;

namespace
{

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

enum class Command { Patch, Restore, Fpa };
constexpr Command commands[] = { Command::Patch, Command::Restore, Command::Fpa };

const char* nameOf(Command c)
{
    switch (c) {
    case Command::Patch:
        return "patch";
    case Command::Restore:
        return "restore";
    case Command::Fpa:
        return "fpa";
    }
    return "";
}

pid_t start(const std::string& cli, const fs::path& folder, Command command)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        const char* c = cli.c_str();
        switch (command) {
        case Command::Patch:
            ::execl(c, c, "patch", "phone.smg", "--slot", "1=style.sch", static_cast<char*>(nullptr));
            break;
        case Command::Restore:
            ::execl(c, c, "restore", "phone.smg", static_cast<char*>(nullptr));
            break;
        case Command::Fpa:
            ::execl(c, c, "fpa", "phone.smg", "--slot", "1=style.sch", static_cast<char*>(nullptr));
            break;
        }
        ::_exit(127);
    }
    return pid;
}

int runToEnd(const std::string& cli, const fs::path& folder, Command command)
{
    int status = 0;
    ::waitpid(start(cli, folder, command), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

struct Files {
    Bytes original;
    Bytes patched;
    Bytes style;
    Bytes styleBackup;
    Bytes script;
};

// A fresh folder holding what the command starts from: the CG15 file and
// the SpColour file; for restore the patched file and its ".Bak".
void lay(const fs::path& folder, const Files& f, Command command)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeFile(folder / "phone.smg", command == Command::Restore ? f.patched : f.original);
    writeFile(folder / "style.sch", f.style);
    if (command == Command::Restore)
        writeFile(folder / "phone.Bak", f.original);
}

// Anything of the staging names' shape counts, so a name the program
// should not have left is never overlooked.
bool isStaging(const std::string& name)
{
    return name.starts_with(".tw-") && name.ends_with(".part");
}

// What a run left, judged; empty when every promise holds.
std::string judge(const fs::path& folder, const Files& f, Command command, int signal, std::vector<std::string>& strays)
{
    const Bytes now = readFile(folder / "phone.smg");
    if (now != f.original && now != f.patched)
        return "the CG15 file is torn";
    if (readFile(folder / "style.sch") != f.style)
        return "the SpColour file changed";
    if (fs::exists(folder / "phone.Bak") && readFile(folder / "phone.Bak") != f.original)
        return "the .Bak is not whole";
    if (fs::exists(folder / "Moto.sch") && readFile(folder / "Moto.sch") != f.styleBackup)
        return "the style backup is not whole";
    if (fs::exists(folder / "ColourStyle.fpa") && readFile(folder / "ColourStyle.fpa") != f.script)
        return "the script is not whole";
    if (command == Command::Fpa && now != f.original)
        return "the script command changed the CG15 file";
    // The old bytes are never left only under a staging name, which the
    // next command removes: a patched file has its backups beside it.
    if (command == Command::Patch && now == f.patched
        && (!fs::exists(folder / "phone.Bak") || !fs::exists(folder / "Moto.sch")))
        return "patched without its backups";
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "phone.smg" || name == "phone.Bak" || name == "style.sch" || name == "Moto.sch"
            || name == "ColourStyle.fpa")
            continue;
        if (!isStaging(name) || signal != SIGKILL)
            return "left behind: " + name;
        strays.push_back(name);
    }
    return {};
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

    fixtures::Cg15Shape shape;
    shape.size = size_t(16) << 20;
    Files f;
    f.original = fixtures::cg15(shape);
    f.style = fixtures::spColour("Fresh", 0x5A);

    // One run of each to its end: what each makes and how long it takes.
    std::map<Command, long> lengthUs;
    const fs::path probe = root / "probe";
    for (Command c : commands) {
        lay(probe, f, c);
        const auto begun = Clock::now();
        if (runToEnd(cli, probe, c) != 0) {
            std::fprintf(stderr, "the uninterrupted %s failed\n", nameOf(c));
            return 1;
        }
        lengthUs[c] = long(std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begun).count());
        if (c == Command::Patch) {
            f.patched = readFile(probe / "phone.smg");
            f.styleBackup = readFile(probe / "Moto.sch");
        }
        if (c == Command::Fpa)
            f.script = readFile(probe / "ColourStyle.fpa");
        std::printf("uninterrupted %s of a 16 MiB file: %.1f ms\n", nameOf(c), double(lengthUs[c]) / 1000);
    }
    std::printf("%d interrupted runs follow, in %s\n", runs, root.c_str());

    std::mt19937 random(std::random_device {}());
    const int signals[] = { SIGKILL, SIGTERM, SIGINT };
    std::map<std::string, int> outcomes;
    std::vector<fs::path> leftBehind; // folders where SIGKILL left staging files
    for (int run = 0; run < runs; ++run) {
        const int signal = signals[run % 3];
        const Command command = commands[(run / 3) % 3];
        const fs::path folder = root / ("run-" + std::to_string(run));
        lay(folder, f, command);
        std::uniform_int_distribution<long> when(0, lengthUs[command] * 6 / 5);
        const pid_t pid = start(cli, folder, command);
        std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
        ::kill(pid, signal);
        int status = 0;
        ::waitpid(pid, &status, 0);

        std::vector<std::string> strays;
        const std::string broken = judge(folder, f, command, signal, strays);
        if (!broken.empty()) {
            std::printf("run %d (%s, %s): %s\n", run, nameOf(command), strsignal(signal), broken.c_str());
            return 1;
        }
        const Bytes now = readFile(folder / "phone.smg");
        ++outcomes[std::string(nameOf(command)) + ", " + strsignal(signal) + ": "
            + (now == f.patched ? "patched" : "old file") + (strays.empty() ? "" : ", staging left")];
        if (strays.empty())
            fs::remove_all(folder);
        else
            leftBehind.push_back(folder);
    }
    for (const auto& [outcome, count] : outcomes)
        std::printf("  %-45s %d\n", outcome.c_str(), count);

    // The next command on each folder a kill left staging files in removes
    // them (once they are old enough to be known abandoned).
    if (!leftBehind.empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(2100));
    for (const fs::path& folder : leftBehind) {
        writeFile(folder / "phone.smg", f.original);
        if (runToEnd(cli, folder, Command::Fpa) != 0) {
            std::printf("%s: the next command failed\n", folder.c_str());
            return 1;
        }
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (isStaging(entry.path().filename().string())) {
                std::printf("%s: the next command left %s\n", folder.c_str(), entry.path().filename().c_str());
                return 1;
            }
        }
    }
    std::printf("no torn file, no input lost, every backup and script whole; SIGKILL left staging files in %zu of "
                "%d runs, all removed by the next command\n",
        leftBehind.size(), runs);
    fs::remove_all(root);
    return 0;
}
