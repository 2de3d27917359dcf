#pragma once

#include "cli/command.h"

#include <memory>
#include <span>

namespace cli
{

struct CommandEntry {
    const char* name;
    std::unique_ptr<Command> (*make)();
};

// Every command, in the order the help lists them.
std::span<const CommandEntry> commandTable();

} // namespace cli
