// info: every file that can be described is; each other one is reported.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"

namespace cli
{
namespace
{

// Names are only collected here, in the order given; this class neither opens the files nor tells
// their kinds apart.
class Info final : public Command
{
public:
    void define(CLI::App& command) override
    {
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

    std::string_view example() const override { return "tintwright-cli info phone.smg sunset.sch"; }
    std::string_view row() const override { return "info"; }
    // The inner braces pair a key with its value, the outer ones make the object: "info phone.smg
    // sunset.sch" gives "files" as a list of those two names. required() in define() keeps the
    // list from being empty.
    tw::commands::Json request() const override { return { { "files", files_ } }; }

private:
    std::vector<std::string> files_;
};

} // namespace

std::unique_ptr<Command> makeInfo()
{
    return std::make_unique<Info>();
}

} // namespace cli
