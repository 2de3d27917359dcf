// The resets: the CG15 file, one slot, or everything the session holds
// closed. Each tells whether there was anything to reset.
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"

namespace tw::commands
{
namespace
{

// {"reset": whether there was anything to reset}
Report resetReport(bool reset)
{
    Report report;
    report.document = { { "reset", reset } };
    return report;
}

Report runResetCg15(Session& session, const Json& /*request*/)
{
    return resetReport(session.resetCg15());
}

// {"slot": k}; a slot that is none has nothing to reset.
Report runResetSlot(Session& session, const Json& request)
{
    const int k = request.at("slot").get<int>();
    return resetReport(k >= 1 && k <= Session::slotCount && session.resetSlot(k));
}

Report runResetAll(Session& session, const Json& /*request*/)
{
    session.resetAll();
    return resetReport(true);
}

} // namespace

const Row resetCg15Row { .name = "resetCg15",
    .needs = Needs::Session,
    .summary = words::N_("Close the CG15 file"),
    .load = loadsNothing,
    .run = runResetCg15,
    .reads = readsLittle };
const Row resetSlotRow { .name = "resetSlot",
    .needs = Needs::Session,
    .summary = words::N_("Empty a slot"),
    .load = loadsNothing,
    .run = runResetSlot,
    .reads = readsLittle };
const Row resetAllRow { .name = "resetAll",
    .needs = Needs::Session,
    .summary = words::N_("Close every file: nothing is loaded"),
    .load = loadsNothing,
    .run = runResetAll,
    .reads = readsLittle };

} // namespace tw::commands
