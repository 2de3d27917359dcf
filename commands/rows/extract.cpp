// extract: the styles of the CG15 file written as SpColour files, all or
// none.
#include "commands/extract.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/request.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"

namespace tw::commands
{
namespace
{

// A request that names no file loads nothing here, and runExtract then works on the CG15 file the
// session already holds.
void loadExtract(Session& session, const Json& request)
{
    if (const std::string cg15 = request::extractOf(request).cg15; !cg15.empty())
        request::loadCg15File(session, cg15, InputFile::Hold::Reading);
}

Report runExtract(Session& session, const Json& request)
{
    // The request is parsed again, as loading and running share only the session and the request's
    // JSON.
    const ExtractResult result = session.extract(request::extractOf(request));
    // Only the two JSON builders take this name; the text forms are made from the result alone.
    const std::string cg15 = request::cg15Of(request, session);
    Report report;
    report.document = json::extracted(cg15, result);
    report.text = text::extracted(result);
    report.placed = text::placed(result);
    report.placedFiles = json::placedFiles(cg15, result);
    return report;
}

} // namespace

const Row extractRow { .name = "extract",
    .needs = Needs::Cg15File,
    .summary = words::N_("Write the styles of a CG15 file as SpColour files (*.sch)"),
    .load = loadExtract,
    .run = runExtract,
    .reads = readsLittle };

} // namespace tw::commands
