#pragma once

#include "commands/commands.h"

#include <CLI/CLI.hpp>
#include <string>
#include <vector>

namespace cli
{

// The CG15 file and what goes into it, as plan, patch and fpa take them:
// FILE.smg, --slot K=FILE, --multifont, --blank-screen and, where the CG15
// file is patched, --no-names.
class PatchArguments
{
public:
    enum class Names { Offered, NotOffered };

    void define(CLI::App& command, Names names);

    // The request they make, its backup settings left as they default.
    // Throws UsageError for a --slot that is no K=FILE or a slot given twice.
    tw::commands::PatchRequest request() const;

    // Throws UsageError when no --slot was given.
    void requireSlot() const;

    // Whether anything besides the CG15 file was given.
    bool anyGiven() const;

private:
    std::string cg15_;
    std::vector<std::string> slots_;
    std::string multiFont_;
    bool blankScreen_ = false;
    bool noNames_ = false;
};

} // namespace cli
