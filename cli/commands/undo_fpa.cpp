// undo-fpa: the FPA script that takes a script back, from the bytes the
// CG15 file holds now.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

// The three values go from the command line into the members and from there unchanged into the
// request; without a check() override, only the options' own rules are applied before that.
class UndoFpa final : public Command
{
public:
    void define(CLI::App& command) override
    {
        // CLI11 fills positionals in the order they are added, so the first bare word is the
        // script and the second the CG15 file. Swapping these two calls would swap the meaning of
        // the command line.
        command.add_option("SCRIPT.fpa", script_, "The FPA script")->required()->type_name("");
        command.add_option("FIRMWARE.smg", cg15_, "The CG15 file as the phone holds it now (*.smg)")
            ->required()
            ->type_name("");
        command.add_option("-o,--output", folder_, "Folder to write the undo script in (default: here)")
            ->type_name("DIR")
            ->check(quiet(CLI::ExistingDirectory));
        addJson(command, asJson);
        command.footer(std::string("Files written: STEM-Undo.fpa, the script byte for byte with each line's bytes "
                                   "taken from the CG15 file and \"Undo \" before its description. It is never "
                                   "written over the script or the CG15 file.\n\n")
            + exitStatus);
    }

    std::string_view example() const override { return "tintwright-cli undo-fpa ColourStyle.fpa phone.smg -o undo"; }
    std::string_view row() const override { return "undo-fpa"; }

    tw::commands::Json request() const override
    {
        return { { "script", script_ }, { "cg15", cg15_ }, { "folder", folder_ } };
    }

private:
    std::string script_;
    std::string cg15_;
    // Used when -o is absent; the existing-directory check sees only a folder that was given.
    std::string folder_ = ".";
};

} // namespace

std::unique_ptr<Command> makeUndoFpa()
{
    return std::make_unique<UndoFpa>();
}

} // namespace cli
