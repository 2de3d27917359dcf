#include "support/other_command.h"

#include "fileio/command_lock.h"
#include "fileio/folder_lock.h"
#include "fileio/input_file.h"

#include <chrono>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace fixtures
{

OtherCommand::OtherCommand(const std::function<void()>& take, const std::string& name)
{
    int ready[2];
    if (::pipe(ready) != 0)
        return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(ready[0]);
        tw::setCommandName(name);
        char answer = 'y';
        try {
            take();
        } catch (...) {
            answer = 'n';
        }
        (void)!::write(ready[1], &answer, 1);
        for (;;)
            ::pause();
    }
    ::close(ready[1]);
    char answer = 'n';
    if (pid_ > 0 && ::read(ready[0], &answer, 1) == 1)
        took_ = answer == 'y';
    ::close(ready[0]);
}

OtherCommand::~OtherCommand()
{
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
}

// What the child takes it keeps until it is killed: it never returns.
OtherCommand OtherCommand::loading(const std::string& path)
{
    return OtherCommand([path] { new tw::InputFile(tw::InputFile::open(path)); }, "tintwright");
}

OtherCommand OtherCommand::replacing(const std::string& path)
{
    return OtherCommand([path] { new tw::InputFile(tw::InputFile::open(path, tw::InputFile::Hold::Replacing)); });
}

OtherCommand OtherCommand::placingInto(const std::string& folder)
{
    return OtherCommand(
        [folder] { new tw::FolderLocks(tw::FolderLocks::take({ folder }, std::chrono::milliseconds(0))); },
        "tintwright-cli extract");
}

bool anotherCommandCouldReplace(const std::string& path)
{
    return OtherCommand([path] { (void)tw::InputFile::open(path, tw::InputFile::Hold::Replacing); }).took();
}

} // namespace fixtures
