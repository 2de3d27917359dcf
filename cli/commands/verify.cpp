// verify: the comparison is printed in either case; a byte changed that no
// patch changes is a failure besides, with its line on standard error.
#include "commands/verify.h"
#include "cli/command.h"
#include "cli/json_text.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "commands/report_json.h"
#include "commands/report_text.h"

namespace cli
{
namespace
{

namespace commands = tw::commands;

class Verify final : public Command
{
public:
    void define(CLI::App& command) override
    {
        command.description("Compare a patched CG15 file with its original: what changed, and nothing else?");
        command.add_option("PATCHED.smg", request_.patched, "The patched CG15 file (*.smg)")->required()->type_name("");
        command.add_option("--against", against_, "The original CG15 file (default: the .Bak, as restore finds it)")
            ->type_name("FILE");
        addBackupDir(command, backupDir_, "The folder holding the .Bak (as given to patch --backup-dir)");
        command
            .add_option("--styles", request_.styles,
                "A SpColour file, or a folder of them, to name the new styles by; repeat for more")
            ->type_name("PATH")
            ->allow_extra_args(false);
        addJson(command, asJson);
        command.footer(std::string("Tells per slot whether its style body, tail and name changed and to what, "
                                   "and whether the MultiFont area and the Blank Screen byte changed. Any byte "
                                   "outside the regions a patch may change that differs, or another length, is "
                                   "located and makes the status 1; the comparison is printed all the same.\n\n")
            + exitStatus);
    }

    void check() override
    {
        request_.backupFolder = givenFolder(backupDir_);
        if (!against_.empty() && request_.backupFolder)
            throw UsageError("verify takes --against or --backup-dir, not both");
        if (!against_.empty())
            request_.original = against_;
    }

    int run(const Reporter& report) const override
    {
        const commands::Verdict verdict = commands::verifyPatch(request_);
        const int printed
            = report.print(asJson ? dumped(json::verdict(verdict), 2) + "\n" : tw::commands::text::verdict(verdict));
        if (verdict.clean())
            return printed;
        report.fail(commands::Failure(tw::Error(verdict.fault()), verdict.patched));
        return cli::failed;
    }

private:
    std::string against_;
    std::string backupDir_;
    commands::VerifyRequest request_;
};

} // namespace

std::unique_ptr<Command> makeVerify()
{
    return std::make_unique<Verify>();
}

} // namespace cli
