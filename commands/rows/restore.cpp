// restore and its plan: the ".Bak" put back over the CG15 file, or what
// that would change, with a failure besides where restore would refuse.
// Both open the CG15 file themselves: a file to restore need not be a CG15
// file any more.
#include "commands/restore.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/request.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"

namespace tw::commands
{
namespace
{

// {"cg15", "backupFolder"}
RestoreRequest restoreOf(const Json& request, const Session& session)
{
    return { request::cg15Of(request, session), request::optionalText(request, "backupFolder") };
}

Report runPlanRestore(Session& session, const Json& request)
{
    const RestoreRequest r = restoreOf(request, session);
    const RestorePlan plan = planRestore(r);
    Report report;
    report.document = json::restorePlan(r.cg15, plan);
    report.text = text::restorePlan(plan);
    // The plan is the report all the same, as verify's comparison is.
    if (plan.refusedAs)
        report.failures.push_back(toldOf(*plan.refusedAs));
    return report;
}

Report runRestore(Session& session, const Json& request)
{
    const RestoreRequest r = restoreOf(request, session);
    return writtenReport("restore", r.cg15, restoreCg15(r), request);
}

} // namespace

const Row planRestoreRow { .name = "planRestore",
    .needs = Needs::Cg15File,
    .summary = words::N_("Print what a restore would change; write nothing"),
    .load = loadsNothing,
    .run = runPlanRestore,
    .reads = readsLittle };
const Row restoreRow { .name = "restore",
    .needs = Needs::Cg15File,
    .summary = words::N_("Put the .Bak back over the CG15 file"),
    .load = loadsNothing,
    .run = runRestore,
    .reads = readsLittle };

} // namespace tw::commands
