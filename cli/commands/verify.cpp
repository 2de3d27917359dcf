// verify: the comparison is printed in either case; a byte changed that no
// patch changes is a failure besides, with its line on standard error.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

// The original to compare with comes either from --against or from a backup folder, and the two
// stay separate members so that check() can refuse both together. Giving neither is allowed: both
// keys are still sent.
class Verify final : public Command
{
public:
    void define(CLI::App& command) override
    {
        command.add_option("PATCHED.smg", patched_, "The patched CG15 file (*.smg)")->required()->type_name("");
        command.add_option("--against", against_, "The original CG15 file (default: the .Bak, as restore finds it)")
            ->type_name("FILE");
        addBackupDir(command, backupDir_, "The folder holding the .Bak (as given to patch --backup-dir)");
        // Takes one path per --styles, so that in "--styles sunset.sch phone.smg" the second word
        // is still PATCHED.smg and not another style.
        command
            .add_option(
                "--styles", styles_, "A SpColour file, or a folder of them, to name the new styles by; repeat for more")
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
        // Thrown without the command's name, which parse() adds when it catches the error and
        // throws it anew.
        if (!against_.empty() && givenFolder(backupDir_))
            throw UsageError("verify takes --against or --backup-dir, not both");
    }

    std::string_view example() const override { return "tintwright-cli verify phone.smg --styles sunset.sch"; }
    std::string_view row() const override { return "verify"; }

    tw::commands::Json request() const override
    {
        // "original" is what --against gave. It and the backup folder go through nameOrNull()
        // because either may be empty, while patched_ is required and styles_ may simply be an
        // empty list.
        return { { "patched", patched_ }, { "original", tw::commands::request::nameOrNull(against_) },
            { "backupFolder", tw::commands::request::nameOrNull(backupDir_) }, { "styles", styles_ } };
    }

private:
    std::string patched_;
    std::string against_;
    std::string backupDir_;
    std::vector<std::string> styles_;
};

} // namespace

std::unique_ptr<Command> makeVerify()
{
    return std::make_unique<Verify>();
}

} // namespace cli
