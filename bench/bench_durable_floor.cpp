// Times `tintwright-cli patch` against the durable floor of the same patch
// (floor_patch --cfr --backup --fsync --styles 6), at 16 MiB and 1 GiB,
// with and without 256 MiB of another program's data waiting to be written,
// and `tintwright-cli info` against `sha256sum` of the same big file. The
// programs run in turns (A B A B ...) in one run, so that they meet the
// same state of the machine; each ratio is the median of the ratios of one
// turn's pair. It prints figures; it never fails on them.
//   bench_durable_floor FLOOR_PATCH TINTWRIGHT_CLI [OTHER_CLI] [rounds]
// An OTHER_CLI (another build, say the one before a change) is timed in the
// same turns, for figures before and after in one run.
#include "bench/bench_runs.h"
#include "bench/big_cg15.h"
#include "cg15/cg15_file.h"
#include "spcolour/spcolour.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace tw;
using namespace tw::bench;

namespace
{

constexpr size_t MiB = size_t(1) << 20;
constexpr size_t otherDataSize = 256 * MiB;

// Another program's data, written and not synced: it waits in the page
// cache for the kernel's writeback. The file of the turn before is synced
// away first and then removed, so each turn meets the same amount. After
// the sync a pause lets the file system finish what the last turn left it
// (the discards of the blocks a replaced 1 GiB file freed, on a disk
// mounted with discard), which would otherwise fall on whoever comes next.
void leaveOtherData(bool waiting)
{
    ::sync();
    fs::remove("other-program.data");
    ::sync();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    if (!waiting)
        return;
    const int fd = ::open("other-program.data", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::vector<char> block(MiB, 'x');
    for (size_t done = 0; done < otherDataSize; done += block.size()) {
        if (::write(fd, block.data(), block.size()) != ssize_t(block.size())) {
            std::perror("write");
            break;
        }
    }
    ::close(fd);
}

struct Program {
    std::string label;
    std::vector<std::string> args;
    std::vector<double> times;
    int failures = 0;
};

// One table row set: every program in turns, the first one's order swapped
// each round (A B, B A, ...). Each turn meets the files as an untimed run
// of the same program just left them, as when a user patches again: what
// one patch leaves (a file just written, blocks just freed) costs the
// next, and each program would otherwise pay for another's.
void timeInTurns(std::vector<Program>& programs, int rounds, bool otherData)
{
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < programs.size(); ++i) {
            Program& p = programs[round % 2 == 0 ? i : programs.size() - 1 - i];
            ::sync();
            (void)runQuietly(p.args);
            leaveOtherData(otherData);
            const auto start = Clock::now();
            if (runQuietly(p.args) != 0)
                ++p.failures;
            p.times.push_back(seconds(start));
        }
    }
    leaveOtherData(false);
}

// Each program's median and its median ratio to the first program, turn
// by turn.
void printTurns(const std::vector<Program>& programs, const char* against)
{
    for (const Program& p : programs) {
        std::vector<double> ratios;
        for (size_t i = 0; i < p.times.size(); ++i)
            ratios.push_back(p.times[i] / programs.front().times[i]);
        std::printf("    %-34s %9.1f ms  %5.2fx %s%s\n", p.label.c_str(), median(p.times) * 1e3, median(ratios),
            against, p.failures ? "  (FAILED in some turns)" : "");
        // Each turn's figure too: a disk shared with others shows in a few.
        std::printf("      turns (ms):");
        for (const double t : p.times)
            std::printf(" %.0f", t * 1e3);
        std::printf("\n");
    }
}

bool roomFor(size_t fileSize)
{
    struct statvfs vfs {
    };
    if (::statvfs(".", &vfs) != 0)
        return false;
    // The file, its .Bak, the patched copy, the other program's data and
    // a margin for everyone else on this disk.
    const unsigned long long free = static_cast<unsigned long long>(vfs.f_bavail) * vfs.f_frsize;
    return free >= 3 * fileSize + otherDataSize + 2048 * MiB;
}

void measurePatch(const std::string& floor, const std::vector<std::string>& clis, size_t size, int rounds)
{
    const std::string sizeText
        = size >= 1024 * MiB ? std::to_string(size >> 30) + " GiB" : std::to_string(size >> 20) + " MiB";
    if (!roomFor(size)) {
        std::printf("\n-- patch of %s: skipped, this file system lacks room for the file, its copies and the "
                    "other program's data\n",
            sizeText.c_str());
        return;
    }
    writeBigCg15("fw.smg", size, true);
    std::vector<std::string> patchArgs { "patch", "fw.smg", "--blank-screen" };
    for (int k = 1; k <= 6; ++k) {
        const std::string style = "load" + std::to_string(k) + ".sch";
        writeStyle(style, uint8_t(0x20 + k));
        patchArgs.push_back("--slot");
        patchArgs.push_back(std::to_string(k) + "=" + style);
    }
    for (const bool otherData : { false, true }) {
        std::vector<Program> programs;
        programs.push_back({ "floor_patch --cfr --backup --fsync --styles 6",
            { floor, "--cfr", "--backup", "--fsync", "--styles", "6", "fw.smg" }, {} });
        for (const std::string& cli : clis) {
            Program p { "patch (" + fs::path(cli).parent_path().parent_path().filename().string() + "/"
                    + fs::path(cli).filename().string() + ")",
                { cli }, {} };
            p.args.insert(p.args.end(), patchArgs.begin(), patchArgs.end());
            programs.push_back(std::move(p));
        }
        timeInTurns(programs, rounds, otherData);
        std::printf("\n-- patch of %s, six slots, .Bak, six style backups, %s (%d turns each):\n", sizeText.c_str(),
            otherData ? "256 MiB of another program's data waiting" : "nothing else waiting", rounds);
        printTurns(programs, "the floor (goal: 1.15x or less)");
    }
    ::sync();
    for (const char* name : { "fw.smg", "fw.Bak" })
        fs::remove(name);
}

void measureInfo(const std::vector<std::string>& clis, size_t size, int rounds)
{
    if (!roomFor(size / 3)) {
        std::printf("\n-- info: skipped, this file system lacks room for the file\n");
        return;
    }
    writeBigCg15("fw.smg", size, true);
    ::sync();
    runQuietly({ "sha256sum", "fw.smg" }); // in the page cache for every turn
    std::vector<Program> programs;
    programs.push_back({ "sha256sum", { "sha256sum", "fw.smg" }, {} });
    for (const std::string& cli : clis)
        programs.push_back({ "info (" + fs::path(cli).parent_path().parent_path().filename().string() + ")",
            { cli, "info", "fw.smg" }, {} });
    for (int round = 0; round < rounds; ++round) {
        for (size_t i = 0; i < programs.size(); ++i) {
            Program& p = programs[round % 2 == 0 ? i : programs.size() - 1 - i];
            const auto start = Clock::now();
            if (runQuietly(p.args) != 0)
                ++p.failures;
            p.times.push_back(seconds(start));
        }
    }
    std::printf("\n-- info of a %zu MiB file in the page cache, against sha256sum of it (%d turns each):\n", size >> 20,
        rounds);
    printTurns(programs, "sha256sum (goal: 1.15x or less)");
    fs::remove("fw.smg");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FLOOR_PATCH TINTWRIGHT_CLI [OTHER_CLI] [rounds]\n", argv[0]);
        return 2;
    }
    const std::string floor = fs::absolute(argv[1]).string();
    std::vector<std::string> clis { fs::absolute(argv[2]).string() };
    int rounds = 5;
    for (int i = 3; i < argc; ++i) {
        const std::string a = argv[i];
        if (!a.empty() && a.find_first_not_of("0123456789") == std::string::npos)
            rounds = std::max(1, std::atoi(a.c_str()));
        else
            clis.push_back(fs::absolute(a).string());
    }
    const fs::path dir = fs::temp_directory_path() / ("tintwright-bench-floor-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    std::printf("in %s; the other program's data is written with write() and no sync before each turn\n", dir.c_str());
    measurePatch(floor, clis, 16 * MiB, rounds * 2);
    measurePatch(floor, clis, 1024 * MiB, rounds);
    measureInfo(clis, 1024 * MiB, rounds);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
