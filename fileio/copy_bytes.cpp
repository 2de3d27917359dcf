#include "fileio/copy_bytes.h"

#include "fileio/error.h"
#include "fileio/faults.h"
#include "fileio/writeback.h"

#include <algorithm>
#include <cerrno>
#include <unistd.h>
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

// pread may return less than asked, so it is repeated until the length is full. A result of 0
// means the source ended early and is thrown with error code 0.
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
        // The kernel advances this copy of the offset, and the caller moves its own by the
        // returned count.
        loff_t at = offset;
        const ssize_t moved = ::copy_file_range(from, &at, to, nullptr, length, 0);
        if (moved < 0 && errno == EINTR)
            continue;
        // A full disk or quota, an I/O error or a file too large would stop a copy by hand as
        // well, so these are thrown. Other errors become 0.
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

// Leaves the file position alone, unlike writeAll.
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
    while (length > 0) {
        if (faults::shouldFail(faults::Op::Write))
            throw Error::writeFailed(toName, 0);
        const auto chunk = size_t(std::min<int64_t>(length, 64 * int64_t(block)));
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
        // The writeback of what was copied starts at once: the disk writes
        // a big copy while it goes, and the sync that follows finds it
        // written or on its way. (Waiting for each step's writeback too, to
        // keep less of it dirty, made big copies slower where memory is
        // plenty.) A step of the plain road is 1 MiB: its writeback starts
        // once 64 of them are copied, or at the end.
        if (inKernel || length == 0 || (offset & (64 * int64_t(block) - 1)) < moved)
            startWriteback(to);
    }
}

} // namespace tw
