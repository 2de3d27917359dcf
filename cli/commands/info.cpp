// info: every file that can be described is; each other one is reported.
#include "cli/command.h"
#include "cli/json_report.h"
#include "cli/json_text.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "cli/text_report.h"
#include "commands/commands.h"
#include "commands/file_sums.h"

#include <iostream>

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
        std::string text;
        json::json files = json::json::array();
        int status = cli::done;
        for (const std::string& path : files_) {
            try {
                if (commands::kindOf(path) == commands::FileKind::SpColour) {
                    const tw::spcolour::Style style = commands::requireStyle(path);
                    const std::string sha256 = commands::sha256OfFile(path);
                    text += (text.empty() ? "" : "\n") + cli::text::styleInfo(path, style, sha256);
                    files.push_back(json::styleInfo(path, style, sha256));
                } else {
                    const commands::Cg15File file = commands::requireCg15(path);
                    const std::string sha256 = commands::sha256OfFile(path);
                    const auto crcs = commands::bodyCrc32s(file);
                    text += (text.empty() ? "" : "\n") + cli::text::cg15Info(file, sha256, crcs);
                    files.push_back(json::cg15Info(file, sha256, crcs));
                }
            } catch (const commands::Failure& f) {
                report.fail(f);
                status = cli::failed;
            }
        }
        if (files.empty())
            return status; // nothing was described: nothing to print
        if (asJson)
            std::cout << dumped(json::document("info", { { "files", files } }), 2) << '\n';
        else
            std::cout << text;
        return status;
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
