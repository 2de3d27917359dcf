// The resets: the CG15 file, one slot, or everything the session holds
// closed. Each tells whether there was anything to reset.
#include "commands/rows/rows.h"
#include "commands/rows/told.h"

namespace tw::commands
{
namespace
{

Report resetReport(bool reset)
{
    Report report;
    report.document = { { "reset", reset } };
    return report;
}

Report runResetCg15(Session& session, const Json&)
{
    return resetReport(session.resetCg15());
}

// {"slot": k}; a slot that is none has nothing to reset.
Report runResetSlot(Session& session, const Json& request)
{
    const int k = request.at("slot").get<int>();
    return resetReport(k >= 1 && k <= Session::slotCount && session.resetSlot(k));
}

Report runResetAll(Session& session, const Json&)
{
    session.resetAll();
    return resetReport(true);
}

} // namespace

const Row resetCg15Row { "resetCg15", Needs::Session, loadsNothing, runResetCg15 };
const Row resetSlotRow { "resetSlot", Needs::Session, loadsNothing, runResetSlot };
const Row resetAllRow { "resetAll", Needs::Session, loadsNothing, runResetAll };

} // namespace tw::commands
