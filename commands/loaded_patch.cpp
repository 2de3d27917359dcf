/*
 * Guards the two patch commands: each asks refusalBefore first and passes the request on to
 * patchCg15 or createFpa when there is no refusal. A refusal becomes a Result with its message and
 * no files.
 */
#include "commands/loaded_patch.h"

#include <algorithm>

namespace tw::commands
{
namespace
{

Result refused(Outcome outcome)
{
    return { outcome, messageOf(outcome), {}, {} };
}

} // namespace

std::optional<Outcome> refusalBefore(Command command, const PatchRequest& request)
{
    const bool anySlot
        = std::any_of(request.slots.begin(), request.slots.end(), [](const auto& s) { return s.has_value(); });
    // Both halves are needed, so a CG15 file without slots and slots without a CG15 file get the
    // same refusal.
    if (!request.cg15.empty() && anySlot)
        return std::nullopt;
    return command == Command::Patch ? Outcome::NothingToPatch : Outcome::NothingForFpa;
}

Result patchLoaded(const PatchRequest& request)
{
    if (const auto refusal = refusalBefore(Command::Patch, request))
        return refused(*refusal);
    return patchCg15(request);
}

Result createFpaLoaded(const PatchRequest& request)
{
    if (const auto refusal = refusalBefore(Command::Fpa, request))
        return refused(*refusal);
    return createFpa(request);
}

} // namespace tw::commands
