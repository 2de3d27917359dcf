#include "fileio/writeback.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#define TW_WRITEBACK 1
#else
#define TW_WRITEBACK 0
#endif

namespace tw
{

void startWriteback([[maybe_unused]] int fd) noexcept
{
#if TW_WRITEBACK
    (void)::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

} // namespace tw
