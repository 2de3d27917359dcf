// The browser's C library has no in-kernel copy; failing with ENOSYS makes
// the file layer copy by hand, as it does on file systems that refuse it.
#include <cerrno>
#include <sys/types.h>

extern "C" ssize_t copy_file_range(int, off_t*, int, off_t*, size_t, unsigned)
{
    errno = ENOSYS;
    return -1;
}
