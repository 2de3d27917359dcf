#pragma once

#include "cli/reporter.h"

namespace CLI
{
class App;
} // namespace CLI

namespace cli
{

// One command of tintwright-cli. Its own file holds its arguments and
// options, their help, the checks CLI11 cannot make and what it runs; the
// command table gives it its name and its place in the help.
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

    // Runs the command: what it prints goes to standard output, its
    // failures through `report`; returns the exit status. Throws
    // tw::commands::Failure or another exception for a step that failed.
    virtual int run(const Reporter& report) const = 0;

    // --json, which every command takes.
    bool asJson = false;
};

} // namespace cli
