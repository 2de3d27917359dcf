#pragma once

// The rows of the registry (commands/registry.h), one file each in this
// folder, listed once here in the order the command line's help lists them.

#include "commands/registry.h"

#define TINTWRIGHT_ROWS(ROW)                                                                                           \
    ROW(info)                                                                                                          \
    ROW(plan)                                                                                                          \
    ROW(planRestore)                                                                                                   \
    ROW(patch)                                                                                                         \
    ROW(fpa)                                                                                                           \
    ROW(restore)                                                                                                       \
    ROW(extract)                                                                                                       \
    ROW(verify)                                                                                                        \
    ROW(checkFpa)                                                                                                      \
    ROW(applyFpa)                                                                                                      \
    ROW(undoFpa)                                                                                                       \
    ROW(resetCg15)                                                                                                     \
    ROW(resetSlot)                                                                                                     \
    ROW(resetAll)

namespace tw::commands
{

#define TINTWRIGHT_DECLARE_ROW(name) extern const Row name##Row;
TINTWRIGHT_ROWS(TINTWRIGHT_DECLARE_ROW)
#undef TINTWRIGHT_DECLARE_ROW

} // namespace tw::commands
