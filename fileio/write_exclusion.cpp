#include "fileio/write_exclusion.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>

#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(F_SETLEASE)
#define TW_LEASES 1
#else
#define TW_LEASES 0
#endif

namespace tw
{
namespace
{

enum class Lease { Granted, NotOffered, WriterPresent };

#if TW_LEASES
// A lease break is announced by a signal, SIGIO unless told otherwise,
// which would end the process. SIGURG is ignored unless handled, so the
// lease uses it, and only while nobody else has claimed that signal.
bool quietSignalFree()
{
    struct sigaction current {
    };
    if (::sigaction(SIGURG, nullptr, &current) != 0)
        return false;
    return !(current.sa_flags & SA_SIGINFO) && (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN);
}
#endif

Lease takeLease([[maybe_unused]] int fd)
{
#if TW_LEASES
    if (!quietSignalFree() || ::fcntl(fd, F_SETSIG, SIGURG) != 0)
        return Lease::NotOffered;
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0)
        return Lease::Granted;
    // EAGAIN: someone has the file open for writing. Anything else (not
    // the owner, no leases on this file system) only means no lease.
    return errno == EAGAIN ? Lease::WriterPresent : Lease::NotOffered;
#else
    return Lease::NotOffered;
#endif
}

} // namespace

std::optional<WriteExclusion> WriteExclusion::take(const InputFile& file, Holder* holder)
{
    const int fd = file.descriptor();
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Turning a lock into another may drop it on the way: take the
        // shared one again.
        (void)::flock(fd, LOCK_SH | LOCK_NB);
        if (holder)
            *holder = Holder::Lock;
        return std::nullopt;
    }
    const Lease lease = takeLease(fd);
    if (lease == Lease::WriterPresent) {
        (void)::flock(fd, LOCK_SH | LOCK_NB);
        if (holder)
            *holder = Holder::Writer;
        return std::nullopt;
    }
    return WriteExclusion(fd, lease == Lease::Granted);
}

WriteExclusion::WriteExclusion(WriteExclusion&& other) noexcept
    : fd_(other.fd_)
    , leased_(other.leased_)
{
    other.fd_ = -1;
    other.leased_ = false;
}

WriteExclusion::~WriteExclusion()
{
    if (fd_ < 0)
        return;
#if TW_LEASES
    if (leased_)
        (void)::fcntl(fd_, F_SETLEASE, F_UNLCK);
#endif
    (void)::flock(fd_, LOCK_SH | LOCK_NB);
}

bool WriteExclusion::undisturbed() const
{
#if TW_LEASES
    // While a break is pending the lease reports the type it is being
    // broken to, no longer F_RDLCK.
    if (leased_)
        return ::fcntl(fd_, F_GETLEASE) == F_RDLCK;
#endif
    return true;
}

} // namespace tw
