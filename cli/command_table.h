#pragma once

#include "cli/command.h"

#include <functional>
#include <memory>
#include <span>
#include <string_view>

namespace cli
{

struct CommandEntry {
    std::string_view name;
    std::function<std::unique_ptr<Command>()> make;
};

// Every command, in the order the help lists them: the registry's rows in
// their order, each with the command its command line makes, or the one
// written by hand for it under cli/commands/.
std::span<const CommandEntry> commandTable();

} // namespace cli
