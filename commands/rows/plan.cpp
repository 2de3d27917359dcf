// plan: the edits a patch would make, with the bytes found there now;
// writes nothing.
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/request.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"

namespace tw::commands
{
namespace
{

void loadPlan(Session& session, const Json& request)
{
    // The files are loaded as for a patch, but held for Reading where a patch takes Replacing,
    // since a plan replaces nothing.
    request::loadPatchFiles(session, request::patchOf(request), InputFile::Hold::Reading);
}

Report runPlan(Session& session, const Json& request)
{
    const PlanResult plan = session.plan(request::patchOf(request));
    Report report;
    // No outcome is singled out: whatever the session answers, its outcome and message are
    // reported together with the document and the text, not thrown.
    report.outcome = plan.outcome;
    report.message = messageOf(plan.outcome);
    report.document = json::plan(request::cg15Of(request, session), plan);
    report.text = text::plan(plan);
    return report;
}

} // namespace

const Row planRow { .name = "plan",
    .needs = Needs::Cg15File,
    .summary = words::N_("Print the edits a patch would make, or what a restore would change; write nothing"),
    .load = loadPlan,
    .run = runPlan,
    .reads = readsLittle };

} // namespace tw::commands
