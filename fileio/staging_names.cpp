#include "fileio/staging_names.h"

#include "fileio/paths.h"

#include <array>
#include <atomic>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <random>
#include <unistd.h>

namespace tw::staging
{
namespace
{

// A handful of names at once at most; a slot is a plain buffer so that the
// signal handler only reads memory and calls unlink.
constexpr size_t slotCount = 8;
struct Slot {
    std::atomic<bool> used { false };
    char path[PATH_MAX] {};
};
std::array<Slot, slotCount> slots;
constexpr std::array<int, 4> endingSignals { SIGINT, SIGTERM, SIGHUP, SIGQUIT };
std::array<struct sigaction, endingSignals.size()> previous {};

void removeAndEnd(int signal)
{
    for (Slot& slot : slots) {
        if (slot.used.load())
            ::unlink(slot.path);
    }
    for (size_t i = 0; i < endingSignals.size(); ++i) {
        if (endingSignals[i] == signal)
            ::sigaction(signal, &previous[i], nullptr);
    }
    ::raise(signal);
}

void installOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (size_t i = 0; i < endingSignals.size(); ++i) {
            struct sigaction current {
            };
            ::sigaction(endingSignals[i], nullptr, &current);
            // A signal the program ignores stays ignored.
            if (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == SIG_IGN)
                continue;
            previous[i] = current;
            struct sigaction mine {
            };
            mine.sa_handler = removeAndEnd;
            sigemptyset(&mine.sa_mask);
            ::sigaction(endingSignals[i], &mine, nullptr);
        }
    });
}

} // namespace

std::string freshNameBeside(const std::string& finalPath)
{
    static std::mt19937_64 engine { std::random_device {}() };
    static constexpr char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".tw-";
    for (int i = 0; i < 8; ++i)
        name += alphabet[engine() % (sizeof alphabet - 1)];
    return inFolder(folderOf(finalPath), name + ".part");
}

void remember(const std::string& path)
{
    if (path.size() >= PATH_MAX)
        return;
    installOnce();
    for (Slot& slot : slots) {
        if (slot.used.load())
            continue;
        std::memcpy(slot.path, path.c_str(), path.size() + 1);
        slot.used.store(true);
        return;
    }
}

void forget(const std::string& path)
{
    for (Slot& slot : slots) {
        if (slot.used.load() && path == slot.path) {
            slot.used.store(false);
            return;
        }
    }
}

} // namespace tw::staging
