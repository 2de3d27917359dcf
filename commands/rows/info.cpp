// info: what each file named is and holds; a file that cannot be described
// is told, and does not stop the others.
#include "commands/info.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/rows.h"
#include "commands/rows/told.h"

namespace tw::commands
{
namespace
{

// {"files": [name, ...]}
Report runInfo(Session&, const Json& request)
{
    const InfoReport described = describeFiles({ request.at("files").get<std::vector<std::string>>() });
    Report report;
    report.failuresTold = Report::Told::AsFound;
    for (const Failure& f : described.failures)
        report.failures.push_back(toldOf(f));
    if (!described.files.empty()) {
        report.document = json::info(described);
        report.words = text::info(described);
    }
    return report;
}

} // namespace

const Row infoRow { "info", Needs::Nothing, loadsNothing, runInfo };

} // namespace tw::commands
