#pragma once

#include <functional>
#include <string>
#include <sys/types.h>

namespace fixtures
{

// Another Tintwright command of the same user, in a process of its own:
// the tests' stand-in for a second window or command line. Holds within one
// process never keep each other out, so only another process shows a lock.
class OtherCommand
{
public:
    // Runs `take` in a child process named `name` (as its locks tell it),
    // which then keeps what `take` took until this object goes.
    explicit OtherCommand(const std::function<void()>& take, const std::string& name = "tintwright-cli patch");
    ~OtherCommand();
    OtherCommand(const OtherCommand&) = delete;
    OtherCommand& operator=(const OtherCommand&) = delete;

    // Whether `take` returned without throwing.
    bool took() const { return took_; }
    pid_t pid() const { return pid_; }

    // `path` loaded as a window loads it, or held to be replaced.
    static OtherCommand loading(const std::string& path);
    static OtherCommand replacing(const std::string& path);
    // The lock of `folder`, as a command holds it while it places its files.
    static OtherCommand placingInto(const std::string& folder);

private:
    pid_t pid_ = -1;
    bool took_ = false;
};

// Whether another command could take `path` to replace it now.
bool anotherCommandCouldReplace(const std::string& path);

} // namespace fixtures
