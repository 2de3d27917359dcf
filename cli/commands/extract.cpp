// extract: the styles of a CG15 file as SpColour files; all or nothing.
#include "cli/command.h"
#include "cli/options.h"
#include "cli/shared_options.h"
#include "cli/usage_words.h"
#include "commands/rows/request.h"

namespace cli
{
namespace
{

namespace commands = tw::commands;

// CLI11 writes the parsed values straight into request_, so nothing is left to gather afterwards
// and there is no check() override. The options hold references to its members: the object has to
// stay in place until parsing is over, and request() means something only after that.
class Extract final : public Command
{
public:
    void define(CLI::App& command) override
    {
        using tw::words::tr;
        command.add_option("FILE.smg", request_.cg15, tr("The CG15 file (*.smg)"))->required()->type_name("");
        // A vector option would otherwise go on taking the words behind it: in "--slot 2
        // friend.smg" the file name would be read as a second slot instead of as FILE.smg. With
        // allow_extra_args(false) each --slot brings one value.
        command.add_option("--slot", request_.slots, tr("Only the style of slot K (1..6); repeat for more slots"))
            ->type_name("K")
            ->check(slotNumber())
            ->allow_extra_args(false);
        command.add_option("-o,--output", request_.folder, tr("Folder to write the files in (default: here)"))
            ->type_name("DIR")
            ->check(existingFolder());
        command.add_flag("--force", request_.force, tr("Replace files that stand under the names"));
        addJson(command, asJson);
        command.footer(std::string(tr("Files written: one SpColour file per style, the very bytes a patch keeps as "
                                      "its style backup, named after the style (NAME.sch); of two styles of one "
                                      "name the later slot's is written. A name taken by a file is refused unless "
                                      "--force, the CG15 file itself always; then nothing is written."))
            + "\n\n" + tr(exitStatus));
    }

    std::string_view example() const override { return "tintwright-cli extract friend.smg --slot 2 -o styles"; }
    std::string_view row() const override { return "extract"; }
    tw::commands::Json request() const override { return commands::request::toJson(request_); }

private:
    commands::ExtractRequest request_;
};

} // namespace

// Extract lies in the unnamed namespace, so other files get one only through this function, as a
// Command.
std::unique_ptr<Command> makeExtract()
{
    return std::make_unique<Extract>();
}

} // namespace cli
