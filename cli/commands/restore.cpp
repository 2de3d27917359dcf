// restore: the .Bak put back over the CG15 file.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

// Both values are parsed straight into the members and no combination of them is refused, so there
// is no check() override; request() can be called as soon as parsing is done.
class Restore final : public Command
{
public:
    void define(CLI::App& command) override
    {
        using tw::words::tr;
        command.add_option("FILE.smg", cg15_, tr("The CG15 file (*.smg)"))->required()->type_name("");
        addBackupDir(
            command, backupDir_, tw::words::N_("The folder holding the .Bak (as given to patch --backup-dir)"));
        addJson(command, asJson);
        command.footer(std::string(tr("The .Bak must be a CG15 file; it replaces the CG15 file in one step, keeping "
                                      "its mode and owner, and is kept."))
            + "\n\n" + tr(exitStatus));
    }

    std::string_view example() const override { return "tintwright-cli restore phone.smg --backup-dir backups/phone"; }
    std::string_view row() const override { return "restore"; }

    tw::commands::Json request() const override
    {
        // The keys match those of plan --restore, so a change to one belongs in the other as well.
        // backupDir_ is empty when --backup-dir was not given, which is why it goes through
        // nameOrNull() and not in as plain text.
        return { { "cg15", cg15_ }, { "backupFolder", tw::commands::request::nameOrNull(backupDir_) } };
    }

private:
    std::string cg15_;
    std::string backupDir_;
};

} // namespace

std::unique_ptr<Command> makeRestore()
{
    return std::make_unique<Restore>();
}

} // namespace cli
