#pragma once

#include "commands/commands.h"
#include "commands/extract.h"
#include "commands/verify.h"

#include <stdexcept>
#include <string>
#include <vector>

// The command line of tintwright-cli: its commands, options and help texts
// (the help is also the source of the manual page).
namespace cli
{

inline constexpr const char* programName = "tintwright-cli";
inline constexpr int done = 0;
inline constexpr int failed = 1;
inline constexpr int wrongUsage = 2;

// What the user asked for, checked.
struct Invocation {
    std::string command; // info, plan, patch, fpa, restore, extract or verify
    std::vector<std::string> files; // info
    tw::commands::PatchRequest request; // plan, patch, fpa, restore (the CG15 file, the backup folder)
    tw::commands::ExtractRequest extract; // extract
    tw::commands::VerifyRequest verify; // verify
    bool json = false;
    bool restore = false; // plan: what a restore would change
};

// Wrong usage, in one line without the program's name; `command` is the
// command when it was recognised.
struct UsageError : std::runtime_error {
    explicit UsageError(const std::string& words, std::string command = {})
        : std::runtime_error(words)
        , command(std::move(command))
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
