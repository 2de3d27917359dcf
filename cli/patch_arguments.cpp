/*
 * Holds the options that patch, fpa and plan have in common and turns them into a PatchRequest.
 * define() binds them to the members, CLI11 fills these, and request() then builds a new request
 * on each call, throwing UsageError for slots that make no sense. An empty slot list passes
 * request(), so commands that need a slot call requireSlot() as well, and plan --restore uses
 * anyGiven() to refuse patch options.
 */
#include "cli/patch_arguments.h"

#include "cli/options.h"
#include "texts/catalog.h"

#include <string>

namespace cli
{
namespace
{

// "K=FILE" with K in 1..6.
std::pair<int, std::string> parseSlot(const std::string& text)
{
    // The length is tested first, so that the two characters read after it exist. "1=" is too
    // short, and "10=a.sch" fails because its second character is no "=".
    if (text.size() < 3 || text[1] != '=' || text[0] < '1' || text[0] > '6')
        throw UsageError(
            // TRANSLATORS: K=FILE is the option's value as the help names
            // it, and K its slot; %s is what was given.
            tw::words::fill(tw::words::tr("--slot takes K=FILE with K from 1 to 6, not \"%s\""), { text }));
    // Only the first "=" separates: "2=a=b.sch" gives slot 2 and the path "a=b.sch".
    return { text[0] - '0', text.substr(2) };
}

} // namespace

void PatchArguments::define(CLI::App& command, Names names)
{
    using tw::words::tr;
    command.add_option("FILE.smg", cg15_, tr("The CG15 file (*.smg)"))->required()->type_name("");
    command.add_option("--slot", slots_, tr("Load FILE.sch into slot K (1..6); repeat for more slots"))
        ->type_name("K=FILE")
        ->allow_extra_args(false);
    command.add_option("--multifont", multiFont_, tr("Also patch for MultiFont with this MultiFontInfo.Data"))
        ->type_name("FILE");
    command.add_flag("--blank-screen", blankScreen_, tr("Also patch for Blank Screen"));
    if (names == Names::Offered)
        command.add_flag("--no-names", noNames_, tr("Do not store the new style names in the CG15 file"));
}

tw::commands::PatchRequest PatchArguments::request() const
{
    tw::commands::PatchRequest r;
    r.cg15 = cg15_;
    for (const std::string& s : slots_) {
        const auto [k, path] = parseSlot(s);
        auto& slot = r.slots[size_t(k - 1)];
        // An entry already filled means that K came before; without this test the later file would
        // silently replace the earlier one.
        if (slot)
            throw UsageError(tw::words::fill(tw::words::tr("slot %s is given twice"), { std::to_string(k) }));
        slot = path;
    }
    if (!multiFont_.empty()) {
        r.multiFont = true;
        r.multiFontFile = multiFont_;
    }
    r.blankScreen = blankScreen_;
    r.storeNames = !noNames_;
    return r;
}

void PatchArguments::requireSlot() const
{
    // --multifont or --blank-screen alone does not satisfy this.
    if (slots_.empty())
        throw UsageError(tw::words::tr("give at least one --slot K=FILE.sch"));
}

bool PatchArguments::anyGiven() const
{
    // The CG15 file is left out, as it is required in any case.
    return !slots_.empty() || !multiFont_.empty() || blankScreen_ || noNames_;
}

} // namespace cli
