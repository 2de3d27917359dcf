// restore: the .Bak put back over the CG15 file.
#include "commands/restore.h"
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "cli/written_files.h"

namespace cli
{
namespace
{

class Restore final : public Command
{
public:
    void define(CLI::App& command) override
    {
        command.description("Put the .Bak back over the CG15 file");
        command.add_option("FILE.smg", cg15_, "The CG15 file (*.smg)")->required()->type_name("");
        addBackupDir(command, backupDir_, "The folder holding the .Bak (as given to patch --backup-dir)");
        addJson(command, asJson);
        command.footer(std::string("The .Bak must be a CG15 file; it replaces the CG15 file in one step, keeping "
                                   "its mode and owner, and is kept.\n\n")
            + exitStatus);
    }

    int run(const Reporter& report) const override
    {
        return printWritten(
            "restore", cg15_, tw::commands::restoreCg15({ cg15_, givenFolder(backupDir_) }), asJson, report);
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
