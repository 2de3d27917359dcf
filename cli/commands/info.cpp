// info: every file that can be described is; each other one is reported.
#include "commands/info.h"
#include "cli/command.h"
#include "cli/json_text.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "commands/commands.h"
#include "commands/report_json.h"
#include "commands/report_text.h"

namespace cli
{
namespace
{

namespace commands = tw::commands;

class Info final : public Command
{
public:
    void define(CLI::App& command) override
    {
        command.description("Describe CG15 (*.smg) and SpColour (*.sch) files");
        command
            .add_option("FILE", files_,
                "A CG15 or SpColour file; a SpColour file is told by its \"SCH\" "
                "signature or its .sch name")
            ->required()
            ->type_name("");
        addJson(command, asJson);
        command.footer(std::string("Every file is described that can be; each one that cannot is reported on "
                                   "standard error.\n\n")
            + exitStatus);
    }

    int run(const Reporter& report) const override
    {
        const commands::InfoReport described = commands::describeFiles({ files_ });
        for (const commands::Failure& f : described.failures)
            report.fail(f);
        const int status = described.failures.empty() ? cli::done : cli::failed;
        if (described.files.empty())
            return status; // nothing was described: nothing to print
        const int printed
            = report.print(asJson ? dumped(json::info(described), 2) + "\n" : commands::text::info(described));
        return status == cli::done ? printed : status;
    }

private:
    std::vector<std::string> files_;
};

} // namespace

std::unique_ptr<Command> makeInfo()
{
    return std::make_unique<Info>();
}

} // namespace cli
