#include "fileio/copy_bytes.h"

#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/writeback.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
#include <utility>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <linux/fs.h>
#include <sys/ioctl.h>
#define TW_KERNEL_COPY 1
#else
#define TW_KERNEL_COPY 0
#endif

#if defined(__EMSCRIPTEN__)
// The page's file system makes a whole copy of a file the user gave share
// that file's bytes, keeping only what is written to it since
// (web/layered_files.js); 0 where it cannot.
extern "C" int tintwright_clone_file(int from, int to);
#endif

namespace tw
{
namespace
{

// Large enough that a copy costs a handful of system calls per MiB.
constexpr size_t block = 1 << 20;

void readExactly(int from, const std::string& fromName, int64_t offset, uint8_t* data, size_t length)
{
    size_t done = 0;
    while (done < length) {
        const ssize_t got = ::pread(from, data + done, length - done, offset + int64_t(done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw Error::readFailed(fromName, got < 0 ? errno : 0);
        done += size_t(got);
    }
}

#if TW_KERNEL_COPY
// One in-kernel step: bytes moved, 0 when the kernel made no progress or
// cannot copy between these files (the caller then copies by hand).
ssize_t kernelStep(int from, int64_t offset, int to, const std::string& toName, size_t length)
{
    for (;;) {
        loff_t at = offset;
        const ssize_t moved = ::copy_file_range(from, &at, to, nullptr, length, 0);
        if (moved < 0 && errno == EINTR)
            continue;
        if (moved < 0 && (errno == ENOSPC || errno == EIO || errno == EDQUOT || errno == EFBIG))
            throw Error::writeFailed(toName, errno);
        return std::max<ssize_t>(moved, 0);
    }
}
#endif

} // namespace

void writeAll(int to, const std::string& toName, const uint8_t* data, size_t length)
{
    while (length > 0) {
        if (faults::shouldFail(faults::Op::Write))
            throw Error::writeFailed(toName, 0);
        const ssize_t done = ::write(to, data, std::min(length, block));
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            throw Error::writeFailed(toName, done < 0 ? errno : 0);
        data += done;
        length -= size_t(done);
    }
}

void writeAllAt(int to, const std::string& toName, int64_t offset, const uint8_t* data, size_t length)
{
    while (length > 0) {
        if (faults::shouldFail(faults::Op::Write))
            throw Error::writeFailed(toName, 0);
        const ssize_t done = ::pwrite(to, data, std::min(length, block), offset);
        if (done < 0 && errno == EINTR)
            continue;
        if (done <= 0)
            throw Error::writeFailed(toName, done < 0 ? errno : 0);
        data += done;
        offset += done;
        length -= size_t(done);
    }
}

bool cloneWholeFile([[maybe_unused]] int from, [[maybe_unused]] int to, [[maybe_unused]] const std::string& toName)
{
#if TW_KERNEL_COPY
    if (faults::shouldFail(faults::Op::Write))
        throw Error::writeFailed(toName, 0);
    return ::ioctl(to, FICLONE, from) == 0;
#elif defined(__EMSCRIPTEN__)
    return tintwright_clone_file(from, to) != 0;
#else
    return false;
#endif
}

void copyBytes(int from, const std::string& fromName, int64_t offset, int to, const std::string& toName, int64_t length)
{
    bool inKernel = TW_KERNEL_COPY;
    std::vector<uint8_t> buffer;
    // Each chunk's writeback starts as soon as it is copied, and the chunk
    // before it is waited for: a big copy keeps at most two chunks dirty,
    // so the kernel neither throttles it nor leaves the whole file for the
    // sync. Where the copy lands is asked only when there is more than one
    // chunk; a smaller copy starts the writeback of the whole file at its
    // end.
    const int64_t chunkLength = 64 * int64_t(block);
    const int64_t start = length > chunkLength ? int64_t(::lseek(to, 0, SEEK_CUR)) : -1;
    int64_t landing = start; // where the next byte lands; -1 when not known
    int64_t chunkStart = start;
    int64_t previousStart = -1;
    while (length > 0) {
        if (faults::shouldFail(faults::Op::Write))
            throw Error::writeFailed(toName, 0);
        const auto chunk = size_t(std::min<int64_t>(length, chunkLength));
        ssize_t moved = 0;
#if TW_KERNEL_COPY
        if (inKernel) {
            moved = kernelStep(from, offset, to, toName, chunk);
            // Refused here (another file system, an old kernel) or no
            // progress: copy by hand, which also tells a short source.
            if (moved == 0) {
                inKernel = false;
                continue;
            }
        }
#endif
        if (!inKernel) {
            if (buffer.empty())
                buffer.resize(block);
            const size_t part = std::min(chunk, buffer.size());
            readExactly(from, fromName, offset, buffer.data(), part);
            writeAll(to, toName, buffer.data(), part);
            moved = ssize_t(part);
        }
        offset += moved;
        length -= moved;
        if (landing >= 0) {
            landing += moved;
            if (landing - chunkStart >= chunkLength || length == 0) {
                startWriteback(to, chunkStart, landing - chunkStart);
                if (previousStart >= 0)
                    awaitWriteback(to, previousStart, chunkStart - previousStart);
                previousStart = std::exchange(chunkStart, landing);
            }
        }
    }
    if (start < 0)
        startWriteback(to);
}

} // namespace tw
