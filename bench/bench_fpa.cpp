// Times the reading of FPA scripts and shows what it keeps in memory, in
// one run. It prints figures; it never fails on them.
//   bench_fpa [rounds]
// - a script of 2,000 style lines, as the fpa command writes them, read from
//   its file, in turns with a pass that only counts its line ends (the least
//   any reader does), A B A B;
// - the growth of the peak memory while a 100 MiB script (100 lines of
//   about 1 MiB) and a script of one 10 MiB line are read, each in a process
//   of its own.
#include "fileio/input_file.h"
#include "patch/fpa_reader.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace tw;
using Clock = std::chrono::steady_clock;

namespace
{

const char* header = "; Works only on RSA unprotected firmwares\r\n\r\n[Patch_Info]\r\n\r\nFirmware=BENCH\r\n\r\n"
                     "ApplyTo=CG15\r\n\r\n[Patch_Code]\r\n";

std::string hexOffset(int64_t offset)
{
    char text[16];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(offset));
    return text;
}

// `lines` patch lines of `length` bytes each, one after the other from 0x400.
void writeScript(const std::string& path, int64_t lines, int64_t length)
{
    std::ofstream out(path, std::ios::binary);
    out << header;
    const std::string digits(size_t(2 * length), '7');
    for (int64_t i = 0; i < lines; ++i)
        out << hexOffset(0x400 + i * length) << ':' << digits << "\r\n";
}

double millis(Clock::time_point from)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

size_t readScript(const std::string& path)
{
    const InputFile file = InputFile::open(path);
    return fpa::read(fpa::sourceOf(file), path).lines.size();
}

// The least a reader does: every byte looked at once, in the same blocks.
size_t countLineEnds(const std::string& path)
{
    const InputFile file = InputFile::open(path);
    const fpa::Source source = fpa::sourceOf(file);
    std::vector<uint8_t> block(fpa::lineBlock);
    size_t ends = 0;
    for (int64_t at = 0;;) {
        const size_t n = source(at, block);
        if (n == 0)
            break;
        ends += size_t(std::count(block.begin(), block.begin() + long(n), uint8_t('\n')));
        at += int64_t(n);
    }
    return ends;
}

long peakKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The peak memory's growth while `path` is read, in a child of its own.
long growthKiB(const std::string& path)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return -1;
    const pid_t child = fork();
    if (child == 0) {
        ::close(pipe[0]);
        const long before = peakKiB();
        (void)readScript(path);
        const long growth = peakKiB() - before;
        (void)!::write(pipe[1], &growth, sizeof growth);
        _exit(0);
    }
    ::close(pipe[1]);
    long growth = -1;
    (void)!::read(pipe[0], &growth, sizeof growth);
    ::close(pipe[0]);
    waitpid(child, nullptr, 0);
    return growth;
}

} // namespace

int main(int argc, char* argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const fs::path folder = fs::temp_directory_path() / ("bench_fpa." + std::to_string(getpid()));
    fs::create_directories(folder);

    const std::string styles = (folder / "styles.fpa").string();
    writeScript(styles, 2000, 252);
    std::vector<double> reader;
    std::vector<double> floor;
    size_t lines = 0;
    for (int i = 0; i < rounds; ++i) {
        auto t = Clock::now();
        lines = readScript(styles);
        reader.push_back(millis(t));
        t = Clock::now();
        (void)countLineEnds(styles);
        floor.push_back(millis(t));
    }
    std::printf("read a script of %zu style lines (%ju bytes): %.2f ms (median of %d; goal under 10 ms)\n", lines,
        static_cast<uintmax_t>(fs::file_size(styles)), median(reader), rounds);
    std::printf("  counting its line ends alone:          %.2f ms (reader / count: %.1fx)\n", median(floor),
        median(reader) / median(floor));

    const std::string big = (folder / "big.fpa").string();
    writeScript(big, 100, 1 << 19);
    std::printf("peak memory growth reading a %ju MiB script of 100 lines: %ld KiB\n",
        static_cast<uintmax_t>(fs::file_size(big) >> 20), growthKiB(big));
    fs::remove(big);
    const std::string longLine = (folder / "long.fpa").string();
    writeScript(longLine, 1, 5 << 20);
    std::printf("peak memory growth reading a script of one %ju MiB line: %ld KiB\n",
        static_cast<uintmax_t>(fs::file_size(longLine) >> 20), growthKiB(longLine));
    fs::remove_all(folder);
    return 0;
}
