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

using Field = CommandLineField;
constexpr Field verifyFields[] {
    { Field::Kind::Name, "PATCHED.smg", "patched", words::N_("The patched CG15 file (*.smg)") },
    { Field::Kind::NameOption, "--against", "original",
        words::N_("The original CG15 file (default: the .Bak, as restore finds it)"), "FILE" },
    { Field::Kind::Folder, "--backup-dir", "backupFolder",
        words::N_("The folder holding the .Bak (as given to patch --backup-dir)"), "DIR" },
    { Field::Kind::RepeatedName, "--styles", "styles",
        words::N_("A SpColour file, or a folder of them, to name the new styles by; repeat for more"), "PATH" },
};
// The comparison is printed in either case; a byte changed that no patch
// changes is a failure besides, with its line on standard error.
[[maybe_unused]] const CommandLine verifyLine { .fields = verifyFields,
    .excludes = { "--against", "--backup-dir" },
    .notes
    = words::N_("Tells per slot whether its style body, tail and name changed and to what, and whether the MultiFont "
                "area and the Blank Screen byte changed. Any byte outside the regions a patch may change that differs, "
                "or another length, is located and makes the status 1; the comparison is printed all the same."),
    .example = "tintwright-cli verify phone.smg --styles sunset.sch" };

} // namespace

const Row verifyRow { .name = "verify",
    .needs = Needs::Cg15File,
    .summary = words::N_("Compare a patched CG15 file with its original: what changed, and nothing else?"),
    .load = loadsNothing,
    .run = runVerify,
    .reads = readsBoth,
    .commandLine = TINTWRIGHT_COMMAND_LINE(verifyLine) };

} // namespace tw::commands
