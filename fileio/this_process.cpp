#include "fileio/this_process.h"

#include <atomic>
#include <mutex>
#include <pthread.h>
#include <unistd.h>

namespace tw
{
namespace
{

std::atomic<pid_t> known { 0 };

void forgetInChild()
{
    known.store(0);
}

} // namespace

pid_t thisProcessId() noexcept
{
    pid_t id = known.load();
    if (id == 0) {
        static std::once_flag registered;
        std::call_once(registered, [] { (void)::pthread_atfork(nullptr, nullptr, forgetInChild); });
        id = ::getpid();
        known.store(id);
    }
    return id;
}

} // namespace tw
