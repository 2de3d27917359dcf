#pragma once

#include "cli/command.h"

#include <memory>

namespace cli
{

// The command of a row that says how it is given on the command line
// (commands/rows/command_line.h): its arguments and options, their help,
// the one check of two options that exclude each other, and the request
// made of what was given. A new row of that kind needs nothing here.
std::unique_ptr<Command> commandOf(const tw::commands::Row& row);

} // namespace cli
