#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cstring>

namespace cli
{
namespace
{

constexpr std::array<const char*, 7> commandNames { "info", "plan", "patch", "fpa", "restore", "extract", "verify" };

const char* const exitStatus = "Exit status:\n"
                               "  0  done\n"
                               "  1  a file was refused or a step failed (the CG15 file is then the whole old or "
                               "the whole new file), or verify found a byte changed that no patch changes\n"
                               "  2  wrong usage";

std::string commandList()
{
    std::string out;
    for (const char* name : commandNames)
        out += std::string(out.empty() ? "" : ", ") + name;
    return out;
}

// "K=FILE" with K in 1..6.
std::pair<int, std::string> parseSlot(const std::string& text)
{
    if (text.size() < 3 || text[1] != '=' || text[0] < '1' || text[0] > '6')
        throw UsageError("--slot takes K=FILE with K from 1 to 6, not \"" + text + "\"");
    return { text[0] - '0', text.substr(2) };
}

// One line: CLI11 may break its messages.
std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A check whose description stays out of the help text.
CLI::Validator quiet(CLI::Validator check)
{
    check.description("");
    return check;
}

struct Parser {
    CLI::App app { "Replace the colour styles of a CG15 firmware customisation file (*.smg) by those of SpColour "
                   "files (*.sch), in place or as an FPA patch script; the same bytes as the Tintwright window.",
        programName };
    CLI::App* info = nullptr;
    CLI::App* plan = nullptr;
    CLI::App* patch = nullptr;
    CLI::App* fpa = nullptr;
    CLI::App* restore = nullptr;
    CLI::App* extract = nullptr;
    CLI::App* verify = nullptr;

    Invocation inv;
    std::vector<std::string> slots;
    std::vector<int> noStyleBackup;
    std::string multiFont;
    std::string backupDir;
    bool noNames = false;
    bool noBackup = false;
    std::string against;

    Parser()
    {
        app.set_version_flag("--version", "tintwright-cli 1.0.0");
        app.set_help_flag("-h,--help", "Print this help and exit");
        app.set_help_all_flag("--help-all", "Print the help of every command and exit");
        app.footer(
            std::string(
                "Each command has its own help: tintwright-cli COMMAND --help; --help-all prints them all at once.\n\n")
            + exitStatus
            + "\n\nExamples:\n"
              "  tintwright-cli info phone.smg sunset.sch\n"
              "  tintwright-cli plan phone.smg --slot 1=sunset.sch\n"
              "  tintwright-cli patch phone.smg --slot 1=sunset.sch --backup-dir backups/phone\n"
              "  tintwright-cli fpa phone.smg --slot 1=sunset.sch --blank-screen -o scripts\n"
              "  tintwright-cli restore phone.smg --backup-dir backups/phone\n"
              "  tintwright-cli extract friend.smg --slot 2 -o styles\n"
              "  tintwright-cli verify phone.smg --styles sunset.sch");
        app.require_subcommand(1);
        app.get_formatter()->label("SUBCOMMAND", "COMMAND");

        info = app.add_subcommand("info", "Describe CG15 (*.smg) and SpColour (*.sch) files");
        info->add_option("FILE", inv.files,
                "A CG15 or SpColour file; a SpColour file is told by its \"SCH\" "
                "signature or its .sch name")
            ->required()
            ->type_name("");
        info->footer(std::string("Every file is described that can be; each one that cannot is reported on "
                                 "standard error.\n\n")
            + exitStatus);

        plan = app.add_subcommand("plan",
            "Print the edits a patch would make, or what a restore would change; "
            "write nothing");
        addPatchOptions(*plan, true);
        plan->add_flag("--restore", inv.restore, "Show what restore would change instead of a patch");
        addBackupDir(*plan, "With --restore: the folder holding the .Bak");
        plan->footer(exitStatus);

        patch = app.add_subcommand("patch", "Patch the CG15 file in place, with backups");
        addPatchOptions(*patch, true);
        patch->add_flag("--no-backup", noBackup, "Do not keep the old CG15 file as .Bak");
        patch->add_option("--no-style-backup", noStyleBackup, "Do not save the replaced style of slot K")
            ->type_name("K")
            ->check(quiet(CLI::Range(1, 6)))
            ->allow_extra_args(false);
        addBackupDir(*patch,
            "Write the .Bak and the style backups into DIR (default: the .Bak beside the CG15 "
            "file, the style backups in the current folder)");
        patch->footer(std::string("Files written: the .Bak copy of the CG15 file, one SpColour file per replaced "
                                  "style (named after the old style), then the patched CG15 file; when the CG15 "
                                  "file cannot be replaced, the patch is left in its .tmp file.\n\n")
            + exitStatus);

        fpa = app.add_subcommand("fpa", "Write an FPA patch script for FlashBackup");
        addPatchOptions(*fpa, false);
        fpa->add_option("-o,--output", inv.request.folder, "Folder to write the script in (default: here)")
            ->type_name("DIR")
            ->check(quiet(CLI::ExistingDirectory));
        fpa->footer(std::string("Files written: ColourStyle[+Multifont][+BlankScreen].fpa.\n\n") + exitStatus);

        restore = app.add_subcommand("restore", "Put the .Bak back over the CG15 file");
        restore->add_option("FILE.smg", inv.request.cg15, "The CG15 file (*.smg)")->required()->type_name("");
        addBackupDir(*restore, "The folder holding the .Bak (as given to patch --backup-dir)");
        addJson(*restore);
        restore->footer(std::string("The .Bak must be a CG15 file; it replaces the CG15 file in one step, keeping "
                                    "its mode and owner, and is kept.\n\n")
            + exitStatus);
        extract = app.add_subcommand("extract", "Write the styles of a CG15 file as SpColour files (*.sch)");
        extract->add_option("FILE.smg", inv.extract.cg15, "The CG15 file (*.smg)")->required()->type_name("");
        extract->add_option("--slot", inv.extract.slots, "Only the style of slot K (1..6); repeat for more slots")
            ->type_name("K")
            ->check(quiet(CLI::Range(1, 6)))
            ->allow_extra_args(false);
        extract->add_option("-o,--output", inv.extract.folder, "Folder to write the files in (default: here)")
            ->type_name("DIR")
            ->check(quiet(CLI::ExistingDirectory));
        extract->add_flag("--force", inv.extract.force, "Replace files that stand under the names");
        addJson(*extract);
        extract->footer(std::string("Files written: one SpColour file per style, the very bytes a patch keeps as "
                                    "its style backup, named after the style (NAME.sch); of two styles of one "
                                    "name the later slot's is written. A name taken by a file is refused unless "
                                    "--force, the CG15 file itself always; then nothing is written.\n\n")
            + exitStatus);

        verify = app.add_subcommand(
            "verify", "Compare a patched CG15 file with its original: what changed, and nothing else?");
        verify->add_option("PATCHED.smg", inv.verify.patched, "The patched CG15 file (*.smg)")
            ->required()
            ->type_name("");
        verify->add_option("--against", against, "The original CG15 file (default: the .Bak, as restore finds it)")
            ->type_name("FILE");
        addBackupDir(*verify, "The folder holding the .Bak (as given to patch --backup-dir)");
        verify
            ->add_option("--styles", inv.verify.styles,
                "A SpColour file, or a folder of them, to name the new styles by; repeat for more")
            ->type_name("PATH")
            ->allow_extra_args(false);
        addJson(*verify);
        verify->footer(std::string("Tells per slot whether its style body, tail and name changed and to what, "
                                   "and whether the MultiFont area and the Blank Screen byte changed. Any byte "
                                   "outside the regions a patch may change that differs, or another length, is "
                                   "located and makes the status 1; the comparison is printed all the same.\n\n")
            + exitStatus);
        addJson(*info);
        for (CLI::App* command : { info, plan, patch, fpa, restore, extract, verify })
            command->group("Commands");
    }

    void addJson(CLI::App& command)
    {
        command.add_flag("--json", inv.json, "Print JSON for scripts (see docs/cli-json.md)");
    }

    void addBackupDir(CLI::App& command, const char* help)
    {
        command.add_option("--backup-dir", backupDir, help)->type_name("DIR")->check(quiet(CLI::ExistingDirectory));
    }

    void addPatchOptions(CLI::App& command, bool names)
    {
        command.add_option("FILE.smg", inv.request.cg15, "The CG15 file (*.smg)")->required()->type_name("");
        command.add_option("--slot", slots, "Load FILE.sch into slot K (1..6); repeat for more slots")
            ->type_name("K=FILE")
            ->allow_extra_args(false);
        command.add_option("--multifont", multiFont, "Also patch for MultiFont with this MultiFontInfo.Data")
            ->type_name("FILE");
        command.add_flag("--blank-screen", inv.request.blankScreen, "Also patch for Blank Screen");
        if (names)
            command.add_flag("--no-names", noNames, "Do not store the new style names in the CG15 file");
        addJson(command);
    }

    CLI::App* chosen() const
    {
        for (CLI::App* c : { info, plan, patch, fpa, restore, extract, verify }) {
            if (c->parsed())
                return c;
        }
        return nullptr;
    }

    void finish()
    {
        const CLI::App* command = chosen();
        inv.command = command->get_name();
        auto& r = inv.request;
        for (const std::string& s : slots) {
            const auto [k, path] = parseSlot(s);
            auto& slot = r.slots[size_t(k - 1)];
            if (slot)
                throw UsageError("slot " + std::to_string(k) + " is given twice");
            slot = path;
        }
        for (int k : noStyleBackup)
            r.styleBackup[size_t(k - 1)] = false;
        if (!multiFont.empty()) {
            r.multiFont = true;
            r.multiFontFile = multiFont;
        }
        if (!backupDir.empty())
            r.backupFolder = backupDir;
        r.storeNames = !noNames;
        r.backupCg15 = !noBackup;
        if (command == verify) {
            if (!against.empty() && r.backupFolder)
                throw UsageError("verify takes --against or --backup-dir, not both");
            if (!against.empty())
                inv.verify.original = against;
            inv.verify.backupFolder = r.backupFolder;
        }
        const bool patchOptions = !slots.empty() || r.multiFont || r.blankScreen || noNames;
        if (command == plan && inv.restore) {
            if (patchOptions)
                throw UsageError("plan --restore takes no --slot, --multifont, --blank-screen or --no-names");
        } else if (command == plan || command == patch || command == fpa) {
            if (slots.empty())
                throw UsageError("give at least one --slot K=FILE.sch");
            if (command == plan && r.backupFolder)
                throw UsageError("plan takes --backup-dir only with --restore");
        }
    }
};

} // namespace

bool asksForJson(int argc, const char* const argv[])
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        if (std::strcmp(argv[i], "--json") == 0)
            return true;
    }
    return false;
}

Invocation parse(int argc, const char* const argv[])
{
    // The first word that is no option is the command; one that is no
    // command is named as such. (The program's own options take no value.)
    bool helpOrVersion = false;
    bool commandGiven = false;
    int skipped = 0; // a "--" before the command, which only says that the command is no option
    for (int i = 1; i < argc && !commandGiven; ++i) {
        const std::string word = argv[i];
        if (word != "--" && word.size() > 1 && word[0] == '-') {
            helpOrVersion
                = helpOrVersion || word == "-h" || word == "--help" || word == "--help-all" || word == "--version";
            continue;
        }
        const std::string command = word == "--" ? (i + 1 < argc ? argv[i + 1] : "") : word;
        if (word == "--")
            skipped = i;
        if (std::find(commandNames.begin(), commandNames.end(), command) == commandNames.end())
            throw UsageError("unknown command \"" + command + "\"; the commands are " + commandList());
        commandGiven = true;
    }
    if (!commandGiven && !helpOrVersion)
        throw UsageError("no command given; the commands are " + commandList());
    Parser p;
    try {
        std::vector<const char*> args(argv, argv + argc);
        if (skipped > 0)
            args.erase(args.begin() + skipped);
        p.app.parse(int(args.size()), args.data());
    } catch (const CLI::CallForHelp&) {
        const CLI::App* command = p.chosen();
        throw Informational { command ? command->help(programName) : p.app.help() };
    } catch (const CLI::CallForAllHelp&) {
        throw Informational { p.app.help("", CLI::AppFormatMode::All) };
    } catch (const CLI::CallForVersion&) {
        throw Informational { p.app.version() + "\n" };
    } catch (const CLI::ParseError& e) {
        const CLI::App* command = p.chosen();
        if (command == nullptr)
            throw UsageError(oneLine(e.what()));
        throw UsageError(command->get_name() + ": " + oneLine(e.what()), command->get_name());
    }
    try {
        p.finish();
    } catch (const UsageError& e) {
        throw UsageError(e.what(), p.inv.command);
    }
    return p.inv;
}

} // namespace cli
