#pragma once

#include <string>
#include <vector>

namespace fixtures
{

struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `program` with `args` in the current directory and collects what it
// printed and its exit status.
CommandResult runCommand(const std::string& program, const std::vector<std::string>& args);

} // namespace fixtures
