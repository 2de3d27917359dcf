#include "cli/command_table.h"

namespace cli
{

// One line a command, in the order the help lists them: its name and the
// function its file under cli/commands/ makes it with.
#define TINTWRIGHT_COMMANDS(COMMAND)                                                                                   \
    COMMAND("info", makeInfo)                                                                                          \
    COMMAND("plan", makePlan)                                                                                          \
    COMMAND("patch", makePatch)                                                                                        \
    COMMAND("fpa", makeFpa)                                                                                            \
    COMMAND("restore", makeRestore)                                                                                    \
    COMMAND("extract", makeExtract)                                                                                    \
    COMMAND("verify", makeVerify)                                                                                      \
    COMMAND("check-fpa", makeCheckFpa)                                                                                 \
    COMMAND("apply-fpa", makeApplyFpa)                                                                                 \
    COMMAND("undo-fpa", makeUndoFpa)

#define TINTWRIGHT_DECLARE(name, make) std::unique_ptr<Command> make();
TINTWRIGHT_COMMANDS(TINTWRIGHT_DECLARE)
#undef TINTWRIGHT_DECLARE

std::span<const CommandEntry> commandTable()
{
#define TINTWRIGHT_ENTRY(name, make) { name, make },
    static const CommandEntry table[] { TINTWRIGHT_COMMANDS(TINTWRIGHT_ENTRY) };
#undef TINTWRIGHT_ENTRY
    return table;
}

} // namespace cli
