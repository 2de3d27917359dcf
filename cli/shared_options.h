#pragma once

#include "texts/catalog.h"

#include <CLI/CLI.hpp>
#include <optional>
#include <string>

// What the commands' options and help have in common, defined once.
namespace cli
{

// The end of every help text.
inline constexpr tw::words::Text exitStatus = tw::words::N_(
    "Exit status:\n"
    "  0  done\n"
    "  1  a file was refused or a step failed (the CG15 file is then the whole old or "
    "the whole new file), or verify found a byte changed that no patch changes, or plan --restore found "
    "a backup that restore refuses (the comparison or the plan is printed all the same)\n"
    "  2  wrong usage\n"
    "  3  the files were written, but the report could not be (standard output full, closed or failing; "
    "1 for a command that wrote none): the line on standard error names them, do not run the command again");

void addJson(CLI::App& command, bool& asJson);

// --backup-dir DIR; `help` says what the command does with it.
void addBackupDir(CLI::App& command, std::string& folder, tw::words::Text help);

// A folder option's value: none when it was not given.
std::optional<std::string> givenFolder(const std::string& folder);

} // namespace cli
