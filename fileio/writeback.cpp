#include "fileio/writeback.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#define TW_WRITEBACK 1
#else
#define TW_WRITEBACK 0
#endif

namespace tw
{

void startWriteback([[maybe_unused]] int fd, [[maybe_unused]] int64_t offset, [[maybe_unused]] int64_t length) noexcept
{
#if TW_WRITEBACK
    (void)::sync_file_range(fd, offset, length, SYNC_FILE_RANGE_WRITE);
#endif
}

void awaitWriteback([[maybe_unused]] int fd, [[maybe_unused]] int64_t offset, [[maybe_unused]] int64_t length) noexcept
{
#if TW_WRITEBACK
    (void)::sync_file_range(
        fd, offset, length, SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
#endif
}

} // namespace tw
