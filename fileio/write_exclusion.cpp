#include "fileio/write_exclusion.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>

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
    return (current.sa_flags & SA_SIGINFO) == 0 && (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN);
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
    CommandLock& lock = file.lock();
    // A file opened to be replaced is held exclusively from its open on.
    const bool converted = !lock.holdsExclusively();
    if (converted) {
        const CommandLock::KeptOutBy keptOut = lock.take(CommandLock::Mode::Exclusive);
        if (keptOut != CommandLock::KeptOutBy::Nobody) {
            if (holder)
                *holder = keptOut == CommandLock::KeptOutBy::Replacer ? Holder::Replacer : Holder::Lock;
            return std::nullopt;
        }
    }
    const Lease lease = takeLease(file.descriptor());
    if (lease == Lease::WriterPresent) {
        if (converted)
            (void)lock.tryTake(CommandLock::Mode::Shared);
        if (holder)
            *holder = Holder::Writer;
        return std::nullopt;
    }
    return WriteExclusion(file, converted, lease == Lease::Granted);
}

WriteExclusion::WriteExclusion(WriteExclusion&& other) noexcept
    : file_(other.file_)
    , converted_(other.converted_)
    , leased_(other.leased_)
{
    other.file_ = nullptr;
    other.converted_ = false;
    other.leased_ = false;
}

WriteExclusion::~WriteExclusion()
{
    if (file_ == nullptr)
        return;
#if TW_LEASES
    if (leased_)
        (void)::fcntl(file_->descriptor(), F_SETLEASE, F_UNLCK);
#endif
    if (converted_)
        (void)file_->lock().tryTake(CommandLock::Mode::Shared);
}

bool WriteExclusion::undisturbed() const
{
#if TW_LEASES
    // While a break is pending the lease reports the type it is being
    // broken to, no longer F_RDLCK.
    if (leased_)
        return ::fcntl(file_->descriptor(), F_GETLEASE) == F_RDLCK;
#endif
    return true;
}

} // namespace tw
