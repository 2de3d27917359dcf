#pragma once

#include "commands/registry.h"

#include <string_view>

namespace CLI
{
class App;
} // namespace CLI

namespace cli
{

// One command of tintwright-cli. Its own file holds its arguments and
// options, their help, the checks CLI11 cannot make and the request it makes
// of the core's row; the command table gives it its name and its place in
// the help. Every command runs and is told the same way (cli/main.cpp).
class Command
{
public:
    virtual ~Command() = default;

    // Gives the command's subcommand its summary, arguments, options and
    // notes; what the user gives is kept in the object.
    virtual void define(CLI::App& command) = 0;

    // Checks what was given as a whole, once CLI11 has parsed it; throws
    // UsageError.
    virtual void check() { }

    // The row of the core's registry that runs the command, and the request
    // made of it from what was given.
    virtual std::string_view row() const = 0;
    virtual tw::commands::Json request() const = 0;

    // A use of the command, as the program's help shows it.
    virtual std::string_view example() const = 0;

    // --json, which every command takes.
    bool asJson = false;
};

} // namespace cli
