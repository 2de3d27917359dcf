// patch: the CG15 file patched in place, with its backups.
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

// The backup options are refusals on the command line but permissions in the request, so they are
// parsed into members of their own and turned round in check(). Only after check() does request_
// hold what the user asked for.
class Patch final : public Command
{
public:
    void define(CLI::App& command) override
    {
        using tw::words::tr;
        patch_.define(command, PatchArguments::Names::Offered);
        addJson(command, asJson);
        command.add_flag("--no-backup", noBackup_, tr("Do not keep the old CG15 file as .Bak"));
        command.add_option("--no-style-backup", noStyleBackup_, tr("Do not save the replaced style of slot K"))
            ->type_name("K")
            ->check(slotNumber())
            ->allow_extra_args(false);
        addBackupDir(command, backupDir_,
            tw::words::N_("Write the .Bak and the style backups into DIR (default: the .Bak beside the CG15 "
                          "file, the style backups in the current folder)"));
        command.footer(std::string(tr("Files written: the .Bak copy of the CG15 file, one SpColour file per replaced "
                                      "style (named after the old style), then the patched CG15 file; when the CG15 "
                                      "file cannot be replaced, the patch is left in its .tmp file."))
            + "\n\n" + tr(exitStatus));
    }

    void check() override
    {
        // Comes before the other assignments because it overwrites every field of request_, the
        // backup ones included.
        request_ = patch_.request();
        // Slots count from 1 and the array from 0: "--no-style-backup 3" clears styleBackup[2].
        // The index is not tested here; its range rests on the slotNumber() check that define()
        // puts on the option. A repeated K just clears the same entry again, and a K that no
        // --slot names is not refused here.
        for (int k : noStyleBackup_)
            request_.styleBackup[size_t(k - 1)] = false;
        request_.backupCg15 = !noBackup_;
        request_.backupFolder = givenFolder(backupDir_);
        patch_.requireSlot();
    }

    std::string_view example() const override
    {
        return "tintwright-cli patch phone.smg --slot 1=sunset.sch --backup-dir backups/phone";
    }
    std::string_view row() const override { return "patch"; }
    tw::commands::Json request() const override { return commands::request::toJson(request_); }

private:
    PatchArguments patch_;
    bool noBackup_ = false;
    std::vector<int> noStyleBackup_;
    std::string backupDir_;
    commands::PatchRequest request_;
};

} // namespace

std::unique_ptr<Command> makePatch()
{
    return std::make_unique<Patch>();
}

} // namespace cli
