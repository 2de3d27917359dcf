// apply-fpa: an FPA script applied to a CG15 file in place, as the flashing
// tool applies it to the phone.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

// The options are bound to the members by reference, so the object must outlive the parsing that
// fills them. check and request then work from those members alone.
class ApplyFpa final : public Command
{
public:
    void define(CLI::App& command) override
    {
        command.add_option("SCRIPT.fpa", script_, "The FPA script")->required()->type_name("");
        command.add_option("FIRMWARE.smg", cg15_, "The CG15 file to patch (*.smg)")->required()->type_name("");
        // The flag is stored in its negative sense and turned round in request, so a plain command
        // line asks for the backup.
        command.add_flag("--no-backup", noBackup_, "Do not keep the .Bak copy of the CG15 file");
        addBackupDir(command, backupDir_, "Put the .Bak in DIR");
        command.add_flag("--force", force_,
            "Apply a script that check-fpa does not pass (never one that writes past the end of the file)");
        addJson(command, asJson);
        command.footer(std::string("Writes exactly the script's bytes at the script's offsets; the length stays "
                                   "the same. A script that check-fpa does not pass is refused, and nothing is "
                                   "written. Files written: the patched CG15 file and its .Bak; no style "
                                   "backups (undo-fpa writes the way back).\n\n")
            + exitStatus);
    }

    void check() override
    {
        // Either option alone passes. Together they would name a folder for a copy that is not to
        // be made.
        if (noBackup_ && givenFolder(backupDir_))
            throw UsageError("apply-fpa takes --no-backup or --backup-dir, not both");
    }

    std::string_view example() const override { return "tintwright-cli apply-fpa ColourStyle.fpa phone.smg"; }
    std::string_view row() const override { return "apply-fpa"; }

    tw::commands::Json request() const override
    {
        // With only the two file names given, force is false and backupCg15 is true. --force is
        // merely passed on here: this class does not judge the script itself.
        return { { "script", script_ }, { "cg15", cg15_ }, { "force", force_ }, { "backupCg15", !noBackup_ },
            { "backupFolder", tw::commands::request::nameOrNull(backupDir_) } };
    }

private:
    std::string script_;
    std::string cg15_;
    bool noBackup_ = false;
    bool force_ = false;
    std::string backupDir_;
};

} // namespace

// The class is local to its file, so this function is the way for other code to create the
// command, which it gets as a plain Command that it owns.
std::unique_ptr<Command> makeApplyFpa()
{
    return std::make_unique<ApplyFpa>();
}

} // namespace cli
