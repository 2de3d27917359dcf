// Times the in-place patch of generated CG15 files against a plain `cp` of
// the same file made in the same run, and reports peak memory. It prints
// figures; it never fails on them.
//   bench_patch [rounds]
#include "bench/big_cg15.h"
#include "cg15/cg15_file.h"
#include "fileio/file.h"
#include "patch/in_place.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace tw;
using Clock = std::chrono::steady_clock;

namespace
{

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

patch::PlanInputs benchInputs(const cg15::Offsets& offsets)
{
    patch::PlanInputs in;
    in.offsets = offsets;
    for (int k = 0; k < cg15::slotCount; ++k) {
        patch::SlotInput slot;
        slot.body.fill(uint8_t(0x10 + k));
        slot.newName = "Bench" + std::to_string(k);
        in.slots[size_t(k)] = slot;
    }
    in.multiFont = multifont::Data {};
    in.blankScreen = true;
    return in;
}

// The in-place patch with its ".Bak", all six slots, and the six style
// backups when `styleBackups` is set.
double patchOnce(const std::string& path, bool styleBackups)
{
    const auto start = Clock::now();
    const InputFile file = InputFile::open(path);
    const cg15::Contents contents = cg15::readContents(file);
    auto request = patch::requestFor(file, path, file.identity(), cg15::layoutOf(contents, file.size()),
        patch::buildPlan(benchInputs(contents.offsets)));
    request.backupCg15 = true;
    for (int k = 0; k < cg15::slotCount && styleBackups; ++k)
        request.styleBackups[size_t(k)] = contents.styleName[size_t(k)];
    patch::patchInPlace(request);
    return seconds(start);
}

void copyInKernel(int from, int to, int64_t length)
{
    loff_t at = 0;
    while (length > 0) {
        const ssize_t moved = ::copy_file_range(from, &at, to, nullptr, size_t(length), 0);
        if (moved <= 0) {
            std::perror("copy_file_range");
            std::exit(1);
        }
        length -= moved;
    }
}

// The floor: the least a durable patch with a backup must do, with none of
// the program's checks. An in-kernel copy to a new file, the edits written
// over it, an in-kernel copy for the backup, both synced, the new file
// renamed over the old, and the folder synced so that the rename lasts.
double floorOnce(const std::string& path)
{
    const auto start = Clock::now();
    const int in = ::open(path.c_str(), O_RDONLY);
    struct stat st {
    };
    ::fstat(in, &st);
    std::array<uint8_t, 3> pointer {};
    const auto offsetAt = [&](off_t at, int32_t adjustment) {
        (void)::pread(in, pointer.data(), 3, at);
        return int32_t(pointer[0] << 16 | pointer[1] << 8 | pointer[2]) + adjustment; // base byte 0
    };
    const cg15::Offsets offsets { offsetAt(93, 192), offsetAt(113, 0), offsetAt(149, 12) };
    const std::string fresh = path + ".new", backup = path + ".floor-bak";
    const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    copyInKernel(in, out, st.st_size);
    for (const patch::Edit& e : patch::buildPlan(benchInputs(offsets)))
        (void)::pwrite(out, e.bytes.data(), e.bytes.size(), e.offset);
    const int bak = ::open(backup.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    copyInKernel(in, bak, st.st_size);
    ::fsync(out);
    ::fsync(bak);
    ::rename(fresh.c_str(), path.c_str());
    const int folder = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    ::fsync(folder);
    for (const int fd : { in, out, bak, folder })
        ::close(fd);
    return seconds(start);
}

double copyOnce(const std::string& path)
{
    const auto start = Clock::now();
    const std::string command = "cp --reflink=auto '" + path + "' '" + path + ".copy'";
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

std::string sizeText(size_t size)
{
    return size >= (1 << 20) ? std::to_string(size >> 20) + " MiB" : std::to_string(size >> 10) + " KiB";
}

// One table of figures for files in `dir`.
void measureIn(const fs::path& dir, int rounds, long baseline)
{
    std::printf("%-8s %10s %10s %10s %8s %10s %8s %12s %10s\n", "size", "patch ms", "floor ms", "cp ms", "/floor",
        "+styles ms", "/cp", "cp+sync ms", "peak +KiB");
    for (const size_t size : { size_t(256) << 10, size_t(4) << 20, size_t(16) << 20 }) {
        const std::string path = (dir / "bench.smg").string();
        writeBigCg15(path, size, false);
        std::vector<double> patchTimes, styleTimes, floorTimes, copyTimes, syncedCopyTimes;
        // Each run starts with nothing waiting to be written, so that one
        // run's syncs do not pay for the other's writes.
        for (int round = 0; round < rounds; ++round) {
            ::sync();
            copyTimes.push_back(copyOnce(path));
            ::sync();
            {
                const auto start = Clock::now();
                (void)copyOnce(path);
                ::sync();
                syncedCopyTimes.push_back(seconds(start));
            }
            ::sync();
            floorTimes.push_back(floorOnce(path));
            ::sync();
            patchTimes.push_back(patchOnce(path, false));
            ::sync();
            styleTimes.push_back(patchOnce(path, true));
        }
        const double p = median(patchTimes), f = median(floorTimes), c = median(copyTimes);
        std::printf("%-8s %10.2f %10.2f %10.2f %8.2f %10.2f %8.2f %12.2f %10ld\n", sizeText(size).c_str(), p * 1e3,
            f * 1e3, c * 1e3, p / f, median(styleTimes) * 1e3, p / c, median(syncedCopyTimes) * 1e3,
            peakKiB() - baseline);
    }
}

// A small XFS image with reflinks, mounted in `dir`, where the process may
// do so (root, mkfs.xfs present); false otherwise.
bool mountCloningFileSystem(const fs::path& dir)
{
    if (::geteuid() != 0 || std::system("command -v mkfs.xfs >/dev/null 2>&1") != 0)
        return false;
    const std::string image = (dir / "xfs.img").string(), mount = (dir / "xfs").string();
    fs::create_directories(mount);
    const std::string command = "truncate -s 512M '" + image + "' && mkfs.xfs -q -m reflink=1 '" + image
        + "' >/dev/null 2>&1 && mount -o loop '" + image + "' '" + mount + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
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
    std::printf("patch: in place with its .Bak, six slots, MultiFont, Blank Screen (+styles: and the six style "
                "backups)\nfloor: in-kernel copy, edits, in-kernel copy for the backup, fsync of both, rename, folder "
                "sync\ncp: cp --reflink=auto, not synced; cp+sync: then sync\n");
    std::printf("\n-- %s (this folder's file system)\n", dir.c_str());
    measureIn(dir, rounds, baseline);
    const fs::path cloning = dir / "xfs";
    if (mountCloningFileSystem(dir)) {
        std::printf("\n-- XFS with reflinks (clones for the .Bak and cp)\n");
        fs::current_path(cloning);
        measureIn(cloning, rounds, baseline);
        fs::current_path(dir);
        (void)std::system(("umount '" + cloning.string() + "'").c_str());
    } else {
        std::printf("\n(no XFS with reflinks here: needs root and mkfs.xfs; the clone figures are left out)\n");
    }
    const std::string path = (dir / "load.smg").string();
    writeBigCg15(path, size_t(16) << 20, false);
    std::vector<double> loads;
    for (int i = 0; i < 200; ++i)
        loads.push_back(loadOnce(path));
    std::printf("CG15 load (open, marker, header, names) of a 16 MiB file: %.1f us median\n", median(loads) * 1e6);
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(dir);
    return 0;
}
