#pragma once

#include "cli/reporter.h"
#include "commands/commands.h"

#include <string>

namespace cli
{

// patch, fpa and restore: prints the files `result` wrote and returns the
// exit status (cli::reportLost when they are written but that report could
// not be); when the CG15 file could not be replaced, nothing goes to
// standard output and the failure names the .tmp kept instead.
int printWritten(const std::string& command, const std::string& cg15, const tw::commands::Result& result, bool asJson,
    const Reporter& report);

} // namespace cli
