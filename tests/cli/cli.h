#pragma once

#include "support/run_command.h"
#include "support/temp_dir.h"

#include <string>
#include <vector>

// tintwright-cli run as a program in the current directory.
inline fixtures::CommandResult cli(const std::vector<std::string>& args)
{
    return fixtures::runCommand(TINTWRIGHT_CLI, args);
}

// The same, with --json after the other words.
inline fixtures::CommandResult cliJson(std::vector<std::string> args)
{
    args.push_back("--json");
    return cli(args);
}
