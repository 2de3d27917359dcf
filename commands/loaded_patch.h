#pragma once

// Patch CG15 File and Create FPA Patch on what a front holds loaded. Both
// need a CG15 file and at least one slot; without them they answer with
// their refusal (Outcome and text) before anything is read. An empty
// request.cg15 stands for "no CG15 file is loaded" (never loaded, refused
// by its marker test, or reset).

#include "commands/commands.h"

#include <optional>

namespace tw::commands
{

enum class Command { Patch, Fpa };

// The refusal the command answers with, or none when it can run.
std::optional<Outcome> refusalBefore(Command command, const PatchRequest& request);

// patchCg15 / createFpa, or their refusal (with its message, nothing read
// or written).
Result patchLoaded(const PatchRequest& request);
Result createFpaLoaded(const PatchRequest& request);

} // namespace tw::commands
