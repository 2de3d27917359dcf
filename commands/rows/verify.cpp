// verify: a patched CG15 file against its original; the comparison is the
// report in either case, and a byte changed that no patch changes is a
// failure besides.
#include "commands/verify.h"
#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/request.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"

namespace tw::commands
{
namespace
{

// {"patched", "original" (none: the ".Bak"), "backupFolder", "styles": [name, ...], "shown"}
Report runVerify(Session& /*session*/, const Json& request)
{
    VerifyRequest r;
    r.patched = request.at("patched").get<std::string>();
    r.original = request::optionalText(request, "original");
    r.backupFolder = request::optionalText(request, "backupFolder");
    if (const auto styles = request.find("styles"); styles != request.end() && !styles->is_null())
        r.styles = styles->get<std::vector<std::string>>();
    const Verdict verdict = verifyPatch(r);
    Report report;
    report.document = verdictDocument(verdict, request);
    report.text = text::verdict(verdict);
    if (!verdict.clean())
        report.failures.push_back(toldOf([&] { return Failure(Error(verdict.fault()), verdict.patched); }));
    return report;
}

// The two files, side by side (the ".Bak" as long as the patched file).
int64_t readsBoth(const Session& /*session*/, const Json& request)
{
    const int64_t patched = lengthOf(request.at("patched").get<std::string>());
    const std::optional<std::string> original = request::optionalText(request, "original");
    return patched + (original ? lengthOf(*original) : patched);
}

} // namespace

const Row verifyRow { .name = "verify",
    .needs = Needs::Cg15File,
    .summary = "Compare a patched CG15 file with its original: what changed, and nothing else?",
    .load = loadsNothing,
    .run = runVerify,
    .reads = readsBoth };

} // namespace tw::commands
