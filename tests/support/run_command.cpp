#include "support/run_command.h"

#include "support/temp_dir.h"

#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>

namespace fixtures
{
namespace
{

std::string quoted(const std::string& s)
{
    // Inside single quotes the shell expands nothing; a quote itself closes, escapes and reopens,
    // so it's becomes 'it'\''s'.
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

CommandResult runCommand(const std::string& program, const std::vector<std::string>& args)
{
    char errName[] = "/tmp/tintwright-stderr-XXXXXX";
    const int errFd = ::mkstemp(errName);
    if (errFd >= 0)
        ::close(errFd);
    std::string command = quoted(program);
    for (const std::string& a : args)
        command += " " + quoted(a);
    command += " 2>" + quoted(errName);
    CommandResult result;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            result.out.append(buffer, n);
        const int status = ::pclose(pipe);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    const Bytes err = readFile(errName);
    result.err.assign(err.begin(), err.end());
    std::remove(errName);
    return result;
}

} // namespace fixtures
