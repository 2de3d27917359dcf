#include "fileio/this_process.h"

#include <atomic>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace tw
{
#if !defined(__EMSCRIPTEN__)
namespace
{

std::atomic<pid_t> known { 0 };

void forgetInChild()
{
    known.store(0);
}

} // namespace
#endif

pid_t thisProcessId() noexcept
{
#if defined(__EMSCRIPTEN__)
    // The page's module never forks.
    return ::getpid();
#else
    pid_t id = known.load();
    if (id == 0) {
        static std::once_flag registered;
        std::call_once(registered, [] { (void)::pthread_atfork(nullptr, nullptr, forgetInChild); });
        id = ::getpid();
        known.store(id);
    }
    return id;
#endif
}

} // namespace tw
