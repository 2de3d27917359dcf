#pragma once

#include "commands/commands.h"

#include <ostream>
#include <string>

// How tintwright-cli prints the results of the core's commands. The steps
// themselves, and every failure, come from commands/commands.h.
namespace cli
{

struct SlotFile {
    int slot = 0; // 1..6
    std::string path;
};

void info(const std::string& path, bool json, std::ostream& out);
void plan(const tw::commands::PatchRequest& request, std::ostream& out);
// Returns false when the CG15 file could not be replaced (".tmp" kept).
bool patch(const tw::commands::PatchRequest& request, std::ostream& out);
void fpa(const tw::commands::PatchRequest& request, std::ostream& out);

// "K=FILE" with K in 1..6; throws std::invalid_argument otherwise.
SlotFile parseSlot(const std::string& text);

} // namespace cli
