// check-fpa: what an FPA script will do to a CG15 file; the report is
// printed in either case, and a script that does not suit the file makes
// the status 1.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

// Only collects the two file names and the style paths; it has no options that can contradict each
// other, so the empty check of the base class is kept.
class CheckFpa final : public Command
{
public:
    void define(CLI::App& command) override
    {
        // Both positionals are required, so CLI11 refuses a command line that lacks one before a
        // request is made. They are filled in the order they are added: script first, then CG15
        // file.
        command.add_option("SCRIPT.fpa", script_, "The FPA script")->required()->type_name("");
        command.add_option("FIRMWARE.smg", cg15_, "The CG15 file it is meant for (*.smg)")->required()->type_name("");
        // An option that fills a vector would otherwise take several values in a row. Limited to
        // one each time, "--styles a.sch s.fpa p.smg" leaves the last two for the positionals, and
        // further paths need --styles again.
        command
            .add_option("--styles", styles_,
                "A SpColour file, or a folder of them, to name the new style bodies by; repeat for more")
            ->type_name("PATH")
            ->allow_extra_args(false);
        addJson(command, asJson);
        command.footer("Maps every line of the script onto the CG15 file: a style body, the MultiFont area, the "
                       "Blank Screen byte, or the structures it overlaps elsewhere; says whether its bytes are "
                       "there already, and whether Firmware= and ApplyTo=CG15 name this file. Writes nothing.\n\n"
                       "Exit status:\n"
                       "  0  every line lands in a style body, the MultiFont area or the Blank Screen byte, none "
                       "covers the DRM marker or the firmware name, the firmware name matches and ApplyTo=CG15\n"
                       "  1  otherwise, or a file was refused; the report is printed all the same when the script "
                       "could be read\n"
                       "  2  wrong usage");
    }

    std::string_view example() const override
    {
        return "tintwright-cli check-fpa ColourStyle.fpa phone.smg --styles sunset.sch";
    }
    std::string_view row() const override { return "check-fpa"; }

    tw::commands::Json request() const override
    {
        // The styles entry is present even when no --styles was given, and otherwise keeps the
        // paths in the order they were typed.
        return { { "script", script_ }, { "cg15", cg15_ }, { "styles", styles_ } };
    }

private:
    std::string script_;
    std::string cg15_;
    std::vector<std::string> styles_;
};

} // namespace

std::unique_ptr<Command> makeCheckFpa()
{
    return std::make_unique<CheckFpa>();
}

} // namespace cli
