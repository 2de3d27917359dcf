// plan: what a patch or a restore would change; writes nothing.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/patch_arguments.h"
#include "cli/shared_options.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

namespace commands = tw::commands;

// One command with two rows: restore_ decides in check(), row() and request() alike, and the three
// have to agree, since the row named by row() is run on the JSON from request().
class Plan final : public Command
{
public:
    void define(CLI::App& command) override
    {
        using tw::words::tr;
        patch_.define(command, PatchArguments::Names::Offered);
        addJson(command, asJson);
        command.add_flag("--restore", restore_, tr("Show what restore would change instead of a patch"));
        addBackupDir(command, backupDir_, tw::words::N_("With --restore: the folder holding the .Bak"));
        command.footer(tr(exitStatus));
    }

    void check() override
    {
        // Needed for a restore too, whose request() takes the CG15 name and backup folder from
        // request_. As the slots are parsed here, "--restore --slot 9=a.sch" is answered with the
        // malformed slot, not with the clash of options below.
        request_ = patch_.request();
        request_.backupFolder = givenFolder(backupDir_);
        if (restore_) {
            if (patch_.anyGiven())
                throw UsageError(
                    tw::words::tr("plan --restore takes no --slot, --multifont, --blank-screen or --no-names"));
            // Leaves before requireSlot(), because a restore is given no slots.
            return;
        }
        patch_.requireSlot();
        if (request_.backupFolder)
            throw UsageError(tw::words::tr("plan takes --backup-dir only with --restore"));
    }

    std::string_view example() const override { return "tintwright-cli plan phone.smg --slot 1=sunset.sch"; }
    std::string_view row() const override { return restore_ ? "planRestore" : "plan"; }

    tw::commands::Json request() const override
    {
        // These are the same two keys that the restore command sends.
        if (restore_)
            return { { "cg15", request_.cg15 },
                { "backupFolder", commands::request::nameOrNull(request_.backupFolder) } };
        return commands::request::toJson(request_);
    }

private:
    PatchArguments patch_;
    bool restore_ = false;
    std::string backupDir_;
    commands::PatchRequest request_;
};

} // namespace

std::unique_ptr<Command> makePlan()
{
    return std::make_unique<Plan>();
}

} // namespace cli
