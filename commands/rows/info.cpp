// info: what each file named is and holds; a file that cannot be described
// is told, and does not stop the others.
#include "commands/info.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"

namespace tw::commands
{
namespace
{

// {"files": [name, ...]}
Report runInfo(Session& /*session*/, const Json& request)
{
    const InfoReport described = describeFiles({ request.at("files").get<std::vector<std::string>>() });
    Report report;
    report.failuresTold = Report::Told::AsFound;
    for (const Failure& f : described.failures)
        report.failures.push_back(toldOf(f));
    if (!described.files.empty()) {
        report.document = json::info(described);
        report.text = text::info(described);
    }
    return report;
}

// Each file is read whole for its checksums.
int64_t readsItsFiles(const Session& /*session*/, const Json& request)
{
    int64_t total = 0;
    for (const std::string& path : request.at("files").get<std::vector<std::string>>())
        total += lengthOf(path);
    return total;
}

using Field = CommandLineField;
constexpr Field infoFields[] {
    { Field::Kind::Names, "FILE", "files",
        words::N_("A CG15 or SpColour file; a SpColour file is told by its \"SCH\" signature or its .sch name") },
};
[[maybe_unused]] const CommandLine infoLine { .fields = infoFields,
    .notes = words::N_("Every file is described that can be; each one that cannot is reported on standard error."),
    .example = "tintwright-cli info phone.smg sunset.sch" };

} // namespace

const Row infoRow { .name = "info",
    .needs = Needs::Nothing,
    .summary = words::N_("Describe CG15 (*.smg) and SpColour (*.sch) files"),
    .load = loadsNothing,
    .run = runInfo,
    .reads = readsItsFiles,
    .commandLine = TINTWRIGHT_COMMAND_LINE(infoLine) };

} // namespace tw::commands
