#pragma once

#include "cli/command.h"

#include <memory>
#include <stdexcept>
#include <string>

// The command line of tintwright-cli: the program's own options and help
// around the commands of the command table (the help is also the source of
// the manual page).
namespace cli
{

inline constexpr const char* programName = "tintwright-cli";
inline constexpr int done = 0;
inline constexpr int failed = 1;
inline constexpr int wrongUsage = 2;
// The command's files are written, but its report could not be (standard
// output full, closed or failing): no failure, so that nobody runs a patch
// that was done once more.
inline constexpr int reportLost = 3;

// What the user asked for, checked: the command with what was given to it.
struct Invocation {
    std::string name; // as the command table names it
    std::unique_ptr<Command> command;
};

// Wrong usage, in one line without the program's name; `command` is the
// command when it was recognised.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& words, std::string commandName = {})
        : std::runtime_error(words)
        , command(std::move(commandName))
    {
    }
    std::string command;
};

// --help or --version: the text to print, and nothing to run.
struct Informational {
    std::string text;
};

// Throws UsageError or Informational.
Invocation parse(int argc, const char* const argv[]);

// Whether --json was asked for (before any "--"), so that even wrong usage
// is answered in JSON.
bool asksForJson(int argc, const char* const argv[]);

} // namespace cli
