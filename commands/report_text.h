#pragma once

#include "commands/commands.h"
#include "commands/extract.h"
#include "commands/info.h"
#include "commands/restore.h"
#include "commands/verify.h"

#include <string>

// The results of the core's commands as text for a person at a terminal.
// Names are shown as text; columns are padded by the characters shown.
namespace tw::commands::text
{

// `sha256` of the whole file; `bodyCrc32s` of each slot's style body.
std::string cg15Info(const tw::commands::Cg15File& file, const std::string& sha256,
    const std::array<std::string, tw::cg15::slotCount>& bodyCrc32s);
std::string styleInfo(const std::string& path, const tw::spcolour::Style& style, const std::string& sha256);
// Each file described, a blank line between two.
std::string info(const tw::commands::InfoReport& report);
std::string plan(const tw::commands::PlanResult& plan);
std::string restorePlan(const tw::commands::RestorePlan& plan);
// Patch, FPA and restore: the files written, one a line.
std::string written(const tw::commands::Result& result);
std::string extracted(const tw::commands::ExtractResult& result);
std::string verdict(const tw::commands::Verdict& verdict);

} // namespace tw::commands::text
