// Times the in-place patch of generated CG15 files against a plain `cp` of
// the same file made in the same run, and reports peak memory. It prints
// figures; it never fails on them.
//   bench_patch [rounds]
#include "cg15/cg15_file.h"
#include "fileio/file.h"
#include "patch/in_place.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace
{

// A CG15 file of `size` bytes with its tables spread through it. It is
// streamed in blocks, so the bench's own memory does not grow with the file.
void writeCg15(const std::string& path, size_t size)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::vector<char> block(1 << 16);
    for (size_t at = 0; at < size; at += block.size()) {
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = char((at + i) * 131 + ((at + i) >> 12));
        out.write(block.data(), std::streamsize(std::min(block.size(), size - at)));
    }
    const auto put = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        out.seekp(std::streamoff(at));
        for (uint8_t b : bytes)
            out.put(char(b));
    };
    const auto pointer = [&](size_t at, size_t value) {
        put(at, { uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value) });
    };
    const size_t styles = size / 4, names = size / 2, blank = size - size / 8;
    put(9, { 0 });
    put(42, { 0, 200 });
    put(201, { 'd', 'r', 'm' });
    pointer(93, styles - 192);
    pointer(113, names);
    pointer(149, blank - 12);
    for (size_t k = 0; k < 6; ++k)
        put(names + 32 * k, { 0 }); // default style names
}

long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

double patchOnce(const std::string& path)
{
    using namespace tw;
    const auto start = Clock::now();
    const InputFile file = InputFile::open(path);
    const cg15::Contents contents = cg15::readContents(file);
    patch::PlanInputs in;
    in.offsets = contents.offsets;
    for (int k = 0; k < cg15::slotCount; ++k) {
        patch::SlotInput slot;
        slot.body.fill(uint8_t(0x10 + k));
        slot.newName = "Bench" + std::to_string(k);
        in.slots[size_t(k)] = slot;
    }
    in.multiFont = multifont::Data {};
    in.blankScreen = true;
    auto request
        = patch::requestFor(file, path, file.identity(), cg15::layoutOf(contents, file.size()), patch::buildPlan(in));
    request.backupCg15 = true;
    for (int k = 0; k < cg15::slotCount; ++k)
        request.styleBackups[size_t(k)] = contents.styleName[size_t(k)];
    patch::patchInPlace(request);
    return seconds(start);
}

double copyOnce(const std::string& path)
{
    const auto start = Clock::now();
    const std::string command = "cp '" + path + "' '" + path + ".copy'";
    if (std::system(command.c_str()) != 0)
        std::fprintf(stderr, "cp failed\n");
    return seconds(start);
}

double loadOnce(const std::string& path)
{
    const auto start = Clock::now();
    const tw::InputFile file = tw::InputFile::open(path);
    if (tw::cg15::checkMarker(file).present())
        (void)tw::cg15::readContents(file);
    return seconds(start);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 7;
    const fs::path dir = fs::temp_directory_path() / ("tintwright-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::current_path(dir);
    const long baseline = peakKiB();
    std::printf("peak memory of the process before any patch: %ld KiB\n", baseline);
    std::printf("%-10s %12s %12s %8s %14s\n", "size", "patch ms", "cp ms", "ratio", "peak +KiB");
    for (const size_t size : { size_t(256) << 10, size_t(4) << 20, size_t(16) << 20 }) {
        const std::string path = (dir / "bench.smg").string();
        writeCg15(path, size);
        std::vector<double> patchTimes, copyTimes;
        // Each run starts with nothing waiting to be written, so that one
        // run's syncs do not pay for the other's writes.
        for (int round = 0; round < rounds; ++round) {
            ::sync();
            copyTimes.push_back(copyOnce(path));
            ::sync();
            patchTimes.push_back(patchOnce(path));
        }
        const double p = median(patchTimes), c = median(copyTimes);
        std::printf("%-10s %12.2f %12.2f %8.2f %14ld\n",
            (size >= (1 << 20) ? std::to_string(size >> 20) + " MiB" : std::to_string(size >> 10) + " KiB").c_str(),
            p * 1e3, c * 1e3, p / c, peakKiB() - baseline);
    }
    const std::string path = (dir / "load.smg").string();
    writeCg15(path, size_t(16) << 20);
    std::vector<double> loads;
    for (int i = 0; i < 200; ++i)
        loads.push_back(loadOnce(path));
    std::printf("CG15 load (open, marker, header, names) of a 16 MiB file: %.1f us median\n", median(loads) * 1e6);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
