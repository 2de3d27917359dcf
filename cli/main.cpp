// tintwright-cli: the window's commands for scripts, on the same core.
// Exit status: 0 done, 1 refused or failed, 2 wrong usage.
#include "cli/commands.h"
#include "fileio/error.h"

#include <CLI/CLI.hpp>
#include <iostream>

namespace
{

constexpr int refusedOrFailed = 1;
constexpr int wrongUsage = 2;

// The options every patch-making command shares.
void addPatchOptions(
    CLI::App& command, tw::commands::PatchRequest& request, std::vector<std::string>& slots, bool* noNames)
{
    command.add_option("cg15", request.cg15, "The CG15 file (*.smg)")->required();
    command.add_option("--slot", slots, "Load FILE.sch into slot K (1..6); repeat for more slots")->type_name("K=FILE");
    command.add_option("--multifont", request.multiFont, "Also patch for MultiFont with this MultiFontInfo.Data")
        ->type_name("FILE");
    command.add_flag("--blank-screen", request.blankScreen, "Also patch for Blank Screen");
    if (noNames != nullptr)
        command.add_flag("--no-names", *noNames, "Do not store the new style names in the CG15 file");
}

} // namespace

int main(int argc, char* argv[])
{
    CLI::App app { "Tintwright: replace the colour styles of a CG15 firmware customisation file.", "tintwright-cli" };
    app.set_version_flag("--version", "tintwright-cli 1.0.0");
    app.require_subcommand(1);

    std::string infoFile;
    bool json = false;
    CLI::App* info = app.add_subcommand("info", "Describe a CG15 or SpColour file");
    info->add_option("file", infoFile, "A CG15 (*.smg) or SpColour (*.sch) file")->required();
    info->add_flag("--json", json, "Print JSON for scripts");

    tw::commands::PatchRequest request;
    std::vector<std::string> slots;
    std::vector<int> noStyleBackup;
    bool noNames = false;
    bool noBackup = false;
    CLI::App* plan = app.add_subcommand("plan", "Print the edits a patch would make; write nothing");
    addPatchOptions(*plan, request, slots, &noNames);
    CLI::App* patch = app.add_subcommand("patch", "Patch the CG15 file in place, with backups");
    addPatchOptions(*patch, request, slots, &noNames);
    patch->add_flag("--no-backup", noBackup, "Do not keep the old CG15 file as .Bak");
    patch->add_option("--no-style-backup", noStyleBackup, "Do not save the replaced style of slot K")
        ->type_name("K")
        ->check(CLI::Range(1, 6));
    CLI::App* fpa = app.add_subcommand("fpa", "Write an FPA patch script for FlashBackup");
    addPatchOptions(*fpa, request, slots, nullptr);
    fpa->add_option("-o,--output", request.scriptFolder, "Folder to write the script in (default: here)")
        ->check(CLI::ExistingDirectory);

    try {
        app.parse(argc, argv);
        for (const std::string& s : slots) {
            const cli::SlotFile slot = cli::parseSlot(s);
            auto& chosen = request.slots[size_t(slot.slot - 1)];
            if (chosen)
                throw std::invalid_argument("slot " + std::to_string(slot.slot) + " is given twice");
            chosen = tw::commands::SlotChoice { slot.path, true };
        }
        if (!info->parsed() && slots.empty())
            throw std::invalid_argument("give at least one --slot K=FILE.sch");
        for (int k : noStyleBackup) {
            if (auto& chosen = request.slots[size_t(k - 1)])
                chosen->styleBackup = false;
        }
        request.storeNames = !noNames;
        request.backupCg15 = !noBackup;
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : wrongUsage;
    } catch (const std::invalid_argument& e) {
        std::cerr << "tintwright-cli: " << e.what() << "\n";
        return wrongUsage;
    }

    try {
        if (info->parsed()) {
            cli::info(infoFile, json, std::cout);
        } else if (plan->parsed()) {
            cli::plan(request, std::cout);
        } else if (patch->parsed()) {
            if (!cli::patch(request, std::cout))
                return refusedOrFailed;
        } else if (fpa->parsed()) {
            cli::fpa(request, std::cout);
        }
    } catch (const tw::commands::Failure& e) {
        std::cerr << "tintwright-cli: " << e.line() << "\n";
        return refusedOrFailed;
    } catch (const std::exception& e) {
        std::string line = e.what();
        for (auto pos = line.find("\r\n"); pos != std::string::npos; pos = line.find("\r\n"))
            line.replace(pos, 2, " ");
        std::cerr << "tintwright-cli: " << line << "\n";
        return refusedOrFailed;
    }
    return 0;
}
