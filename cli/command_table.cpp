#include "cli/command_table.h"

#include "cli/row_command.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace cli
{
namespace
{

// The commands written by hand, for the rows whose command line says
// more than their rows can (the patch's shared options): each line names
// its row and the function its file under cli/commands/ makes it with.
#define TINTWRIGHT_COMMANDS(COMMAND)                                                                                   \
    COMMAND("plan", makePlan)                                                                                          \
    COMMAND("patch", makePatch)                                                                                        \
    COMMAND("fpa", makeFpa)                                                                                            \
    COMMAND("restore", makeRestore)                                                                                    \
    COMMAND("extract", makeExtract)

} // namespace

#define TINTWRIGHT_DECLARE(name, make) std::unique_ptr<Command> make();
TINTWRIGHT_COMMANDS(TINTWRIGHT_DECLARE)
#undef TINTWRIGHT_DECLARE

std::span<const CommandEntry> commandTable()
{
    static const std::vector<CommandEntry> table = [] {
        struct ByHand {
            std::string_view name;
            std::unique_ptr<Command> (*make)();
        };
#define TINTWRIGHT_ENTRY(name, make) { name, make },
        const ByHand byHand[] { TINTWRIGHT_COMMANDS(TINTWRIGHT_ENTRY) };
#undef TINTWRIGHT_ENTRY
        std::vector<CommandEntry> out;
        for (const tw::commands::Row& row : tw::commands::rows()) {
            const auto* const hand = std::find_if(
                std::begin(byHand), std::end(byHand), [&](const ByHand& h) { return h.name == row.name; });
            if (hand != std::end(byHand))
                out.push_back({ row.name, hand->make });
            else if (row.commandLine != nullptr)
                out.push_back({ row.name, [&row] { return commandOf(row); } });
        }
        return out;
    }();
    return table;
}

} // namespace cli
