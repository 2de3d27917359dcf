// Times verify of a patched 16 MiB CG15 file against its original next to
// `cmp` of the same two files, and extract of its six styles next to its
// load, all in the same run. It prints figures; it never fails on them.
//   bench_extract_verify TINTWRIGHT_CLI [rounds] [folder...]
#include "bench/bench_runs.h"
#include "bench/big_cg15.h"
#include "commands/registry.h"
#include "commands/rows/request.h"
#include "commands/verify.h"
#include "fileio/input_file.h"
#include "spcolour/spcolour.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace tw;
using namespace tw::bench;

namespace
{

// A command of the registry on the files its request names, as the command
// line runs it.
void runRow(const char* name, const tw::commands::Json& request)
{
    tw::commands::Session session;
    tw::commands::run(*tw::commands::rowNamed(name), session, request);
}

constexpr size_t fileSize = 16u << 20;

template <typename Step> double medianOf(int rounds, Step step)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        const auto start = Clock::now();
        step();
        times.push_back(seconds(start));
    }
    return median(times);
}

// On Linux ru_maxrss is in KiB and is a high-water mark: it never falls during the process, and
// RUSAGE_SELF leaves the child programs out.
long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void measureIn(const fs::path& dir, const std::string& cli, int rounds)
{
    fs::create_directories(dir);
    fs::current_path(dir);
    writeBigCg15("fw.smg", fileSize, true);
    commands::PatchRequest patch;
    patch.cg15 = "fw.smg";
    for (int k = 1; k <= 6; ++k) {
        const std::string style = "style" + std::to_string(k) + ".sch";
        writeStyle(style, uint8_t(0x20 + k));
        patch.slots[size_t(k - 1)] = style;
        patch.styleBackup[size_t(k - 1)] = false;
    }
    patch.blankScreen = true;
    runRow("patch", commands::request::toJson(patch)); // fw.smg patched, fw.Bak its original

    // Warm the page cache for both files before anything is timed.
    runQuietly({ "cmp", "fw.smg", "fw.Bak" });
    commands::VerifyRequest verify;
    verify.patched = "fw.smg";
    const long before = peakKiB();
    commands::verifyPatch(verify);
    const long verifyGrowth = peakKiB() - before;

    // Alternating, so both meet the same state of the machine.
    std::vector<double> cmpTimes, cliTimes, startTimes;
    for (int i = 0; i < rounds; ++i) {
        auto started = Clock::now();
        runQuietly({ cli, "--version" });
        startTimes.push_back(seconds(started));
        auto start = Clock::now();
        runQuietly({ "cmp", "fw.smg", "fw.Bak" });
        cmpTimes.push_back(seconds(start));
        start = Clock::now();
        runQuietly({ cli, "verify", "fw.smg" });
        cliTimes.push_back(seconds(start));
    }
    const double cmpTime = median(cmpTimes), cliTime = median(cliTimes);
    const double coreTime = medianOf(rounds, [&] { commands::verifyPatch(verify); });
    std::printf("verify, two 16 MiB files, one differing in its patch regions (median of %d):\n", rounds);
    std::printf("  cmp                      %8.2f ms\n", cmpTime * 1e3);
    std::printf(
        "  tintwright-cli verify    %8.2f ms   %.2fx cmp (goal: within 1.5x)\n", cliTime * 1e3, cliTime / cmpTime);
    std::printf("  verifyPatch in process   %8.2f ms   %.2fx cmp\n", coreTime * 1e3, coreTime / cmpTime);
    std::printf("  (tintwright-cli --version, the cost of starting it: %.2f ms)\n", median(startTimes) * 1e3);
    std::printf("  peak memory growth of the first verify: %ld KiB\n", verifyGrowth);

    const double loadTime = medianOf(rounds, [] { commands::loadCg15("fw.Bak"); });
    // The page's load: the whole file read into memory.
    std::vector<uint8_t> whole(fileSize);
    const double readTime = medianOf(rounds, [&] {
        const InputFile file = InputFile::open("fw.Bak");
        file.readAt(0, whole);
    });
    fs::create_directories("out");
    commands::ExtractRequest extract;
    extract.cg15 = "fw.Bak";
    extract.folder = "out";
    extract.force = true;
    const double extractTime = medianOf(rounds, [&] { runRow("extract", commands::request::toJson(extract)); });
    std::vector<double> extractCli, infoCli;
    for (int i = 0; i < rounds; ++i) {
        auto start = Clock::now();
        runQuietly({ cli, "extract", "fw.Bak", "-o", "out", "--force" });
        extractCli.push_back(seconds(start));
    }
    std::printf("extract of six styles from a 16 MiB file (median of %d):\n", rounds);
    std::printf("  load (loadCg15: header, names)   %8.3f ms\n", loadTime * 1e3);
    std::printf("  load (the whole file read)       %8.3f ms\n", readTime * 1e3);
    std::printf("  extractStyles (six files synced) %8.3f ms   %.2fx the header load, %.2fx the whole read "
                "(goal: within 2x)\n",
        extractTime * 1e3, extractTime / loadTime, extractTime / readTime);
    std::printf("  tintwright-cli extract           %8.3f ms   (the whole process)\n", median(extractCli) * 1e3);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TINTWRIGHT_CLI [rounds] [folder...]\n", argv[0]);
        return 2;
    }
    // Made absolute before measureIn changes the current directory, which would otherwise break a
    // relative path.
    const std::string cli = fs::absolute(argv[1]).string();
    // atoi gives 0 for text that is no number; the lower bound of 1 keeps median from getting an
    // empty vector.
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    std::vector<fs::path> folders;
    for (int i = 3; i < argc; ++i)
        folders.emplace_back(argv[i]);
    if (folders.empty()) {
        folders.push_back(fs::temp_directory_path());
        // On Linux this is normally a memory-backed file system, which gives figures with little
        // disk cost beside those of the temporary folder.
        if (fs::is_directory("/dev/shm"))
            folders.emplace_back("/dev/shm");
    }
    for (const fs::path& folder : folders) {
        // The process id keeps benchmarks running at the same time in separate folders.
        const fs::path dir = folder / ("tintwright-bench-xv-" + std::to_string(::getpid()));
        std::printf("\n-- %s\n", folder.c_str());
        measureIn(dir, cli, rounds);
    }
    return 0;
}
