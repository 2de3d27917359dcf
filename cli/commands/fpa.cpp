// fpa: an FPA patch script, for FlashBackup to patch the phone.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/patch_arguments.h"
#include "cli/shared_options.h"
#include "cli/usage_words.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

namespace commands = tw::commands;

// The options shared with patch and plan are parsed into patch_, this command's own into folder_
// and undo_. check() joins them into request_, so it has to run after parsing and before
// request(), which would otherwise describe a default request.
class Fpa final : public Command
{
public:
    void define(CLI::App& command) override
    {
        using tw::words::tr;
        // A script never stores the style names: no --no-names.
        patch_.define(command, PatchArguments::Names::NotOffered);
        addJson(command, asJson);
        command.add_option("-o,--output", folder_, tr("Folder to write the script in (default: here)"))
            ->type_name("DIR")
            ->check(existingFolder());
        command.add_flag(
            "--undo", undo_, tr("Also write the script that undoes it, from the CG15 file (STEM-Undo.fpa)"));
        command.footer(std::string(tr("Files written: ColourStyle[+Multifont][+BlankScreen].fpa, and with --undo "
                                      "its undo beside it (ColourStyle...-Undo.fpa)."))
            + "\n\n" + tr(exitStatus));
    }

    void check() override
    {
        // This assignment replaces the whole struct, so it stands first: a folder or undo set
        // before it would be lost. It throws on a malformed or repeated --slot, and requireSlot()
        // below refuses a line without one.
        request_ = patch_.request();
        request_.folder = folder_;
        request_.undo = undo_;
        patch_.requireSlot();
    }

    std::string_view example() const override
    {
        return "tintwright-cli fpa phone.smg --slot 1=sunset.sch --blank-screen -o scripts";
    }
    std::string_view row() const override { return "fpa"; }
    tw::commands::Json request() const override { return commands::request::toJson(request_); }

private:
    PatchArguments patch_;
    // Stands when -o is not given. The option's folder check runs on given values, not on this
    // default.
    std::string folder_ = ".";
    bool undo_ = false;
    commands::PatchRequest request_;
};

} // namespace

std::unique_ptr<Command> makeFpa()
{
    return std::make_unique<Fpa>();
}

} // namespace cli
