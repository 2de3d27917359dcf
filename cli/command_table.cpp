#include "cli/command_table.h"

namespace cli
{

// Each made in its file under cli/commands/.
std::unique_ptr<Command> makeInfo(), makePlan(), makePatch(), makeFpa(), makeRestore(), makeExtract(), makeVerify();

std::span<const CommandEntry> commandTable()
{
    static const CommandEntry table[] {
        { "info", makeInfo },
        { "plan", makePlan },
        { "patch", makePatch },
        { "fpa", makeFpa },
        { "restore", makeRestore },
        { "extract", makeExtract },
        { "verify", makeVerify },
    };
    return table;
}

} // namespace cli
