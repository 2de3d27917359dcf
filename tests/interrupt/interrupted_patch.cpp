// Interrupts the command line's patch of a 16 MiB CG15 file at many moments
// (SIGKILL, SIGTERM, SIGINT in turn, at a random time within a patch's
// length) and looks at what each run left: the CG15 file must be the whole
// old or the whole new file, a ".Bak" the whole old one, a style backup
// whole, and no staging file may be left behind. Prints the outcomes; exits
// 1 on the first broken promise. Run by `./tintwright.sh test` with the
// benchmarks, not as a unit test: it takes a while and depends on timing.
//   interrupted_patch CLI [runs]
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

pid_t startPatch(const std::string& cli, const fs::path& folder)
{
    std::fflush(stdout);
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execl(cli.c_str(), cli.c_str(), "patch", "phone.smg", "--slot", "1=style.sch", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// A fresh folder holding the CG15 file and the SpColour file only.
void lay(const fs::path& folder, const Bytes& cg15, const Bytes& style)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    writeFile(folder / "phone.smg", cg15);
    writeFile(folder / "style.sch", style);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: interrupted_patch CLI [runs]\n");
        return 2;
    }
    const std::string cli = fs::absolute(argv[1]).string();
    const int runs = argc > 2 ? std::atoi(argv[2]) : 120;
    const fs::path root = fs::temp_directory_path() / ("tintwright-interrupt-" + std::to_string(::getpid()));
    const fs::path folder = root / "work";

    fixtures::Cg15Shape shape;
    shape.size = size_t(16) << 20;
    const Bytes original = fixtures::cg15(shape);
    const Bytes style = fixtures::spColour("Fresh", 0x5A);

    // One run to its end: the patched bytes and how long a patch takes.
    lay(folder, original, style);
    const auto start = Clock::now();
    int status = 0;
    ::waitpid(startPatch(cli, folder), &status, 0);
    const auto length = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "the uninterrupted patch failed\n");
        return 1;
    }
    const Bytes patched = readFile(folder / "phone.smg");
    const Bytes styleBackup = readFile(folder / "Moto.sch");
    std::printf("uninterrupted patch of a 16 MiB file: %.1f ms; %d interrupted runs follow\n",
        double(length.count()) / 1000, runs);

    std::mt19937 random(std::random_device {}());
    std::uniform_int_distribution<long> when(0, long(length.count()) * 6 / 5);
    const int signals[] = { SIGKILL, SIGTERM, SIGINT };
    std::map<std::string, int> outcomes;
    int strayAfterKill = 0;
    for (int run = 0; run < runs; ++run) {
        const int signal = signals[run % 3];
        lay(folder, original, style);
        const pid_t pid = startPatch(cli, folder);
        std::this_thread::sleep_for(std::chrono::microseconds(when(random)));
        ::kill(pid, signal);
        ::waitpid(pid, &status, 0);

        const Bytes now = readFile(folder / "phone.smg");
        const bool whole = now == original || now == patched;
        bool backupsWhole = true;
        if (fs::exists(folder / "phone.Bak"))
            backupsWhole = backupsWhole && readFile(folder / "phone.Bak") == original;
        if (fs::exists(folder / "Moto.sch"))
            backupsWhole = backupsWhole && readFile(folder / "Moto.sch") == styleBackup;
        std::vector<std::string> strays;
        for (const auto& entry : fs::directory_iterator(folder)) {
            const std::string name = entry.path().filename().string();
            if (name != "phone.smg" && name != "phone.Bak" && name != "style.sch" && name != "Moto.sch")
                strays.push_back(name);
        }
        const std::string outcome = std::string(strsignal(signal)) + ": "
            + (now == patched         ? "patched"
                    : now == original ? "old file"
                                      : "TORN")
            + (fs::exists(folder / "phone.Bak") ? ", .Bak" : "");
        ++outcomes[outcome];
        if (!whole || !backupsWhole) {
            std::printf("run %d (%s): the CG15 file or a backup is not whole\n", run, strsignal(signal));
            return 1;
        }
        if (!strays.empty()) {
            std::printf("run %d (%s): left behind: %s\n", run, strsignal(signal), strays.front().c_str());
            // Only SIGKILL between the exchange and the removal of the old
            // file's staging name (a few system calls) can leave one; it
            // then holds the whole old file.
            if (signal != SIGKILL || readFile(folder / strays.front()) != original)
                return 1;
            ++strayAfterKill;
        }
    }
    for (const auto& [outcome, count] : outcomes)
        std::printf("  %-40s %d\n", outcome.c_str(), count);
    std::printf(
        "no torn file, every backup whole; staging files left: %d (SIGKILL in the exchange window)\n", strayAfterKill);
    fs::remove_all(root);
    return 0;
}
