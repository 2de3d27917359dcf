#pragma once

#include "commands/commands.h"
#include "commands/restore.h"

#include <string>

// The results of the core's commands as text for a person at a terminal.
// Names are shown as text; columns are padded by the characters shown.
namespace cli::text
{

std::string cg15Info(const tw::commands::Cg15File& file);
std::string styleInfo(const std::string& path, const tw::spcolour::Style& style);
std::string plan(const tw::commands::PlanResult& plan);
std::string restorePlan(const tw::commands::RestorePlan& plan);
// Patch, FPA and restore: the files written, one a line.
std::string written(const tw::commands::Result& result);

} // namespace cli::text
