/*
 * Turns the command line into a checked Command, or into an exception that carries the text to
 * print. parse() first looks for the command's name by itself, then lets CLI11 parse the whole
 * line with one subcommand per table entry, and last calls the chosen command's check(). CLI11's
 * own exceptions are turned into Informational or UsageError on the way, so callers need not know
 * them. asksForJson() works apart from all this, on the bare words, because its answer is needed
 * before parsing can fail.
 */
#include "cli/options.h"

#include "cli/command_table.h"
#include "cli/help_format.h"
#include "cli/shared_options.h"
#include "cli/usage_words.h"
#include "texts/catalog.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cstring>
#include <vector>

namespace cli
{
namespace
{

std::string commandList()
{
    std::string out;
    for (const CommandEntry& entry : commandTable())
        out += std::string(out.empty() ? "" : ", ") + std::string(entry.name);
    return out;
}

// The whole word has to match, case included; no abbreviation is accepted.
bool isCommand(const std::string& word)
{
    const auto table = commandTable();
    return std::any_of(table.begin(), table.end(), [&](const CommandEntry& entry) { return word == entry.name; });
}

// One line: CLI11 may break its messages.
std::string oneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// A command of the table with the subcommand that parses its part of the
// command line.
struct Defined {
    // Owned by the Parser's app, so it is valid only as long as the Parser is.
    CLI::App* app;
    // Held by pointer because define() gives CLI11 references to the command's members: when a
    // Defined is moved or the vector grows, the Command itself stays where it is.
    std::unique_ptr<Command> command;
};

struct Parser {
    CLI::App app { tw::words::tr("Replace the colour styles of a CG15 firmware customisation file (*.smg) by those "
                                 "of SpColour files (*.sch), in place or as an FPA patch script; the same bytes as "
                                 "the Tintwright window."),
        programName };
    std::vector<Defined> commands;

    Parser()
    {
        using tw::words::tr;
        // Before the commands, which take the formatter with them.
        app.formatter(std::make_shared<HelpFormatter>());
        app.set_version_flag("--version", "tintwright-cli 1.0.0", tr("Display program version information and exit"));
        app.set_help_flag("-h,--help", tr("Print this help and exit"));
        app.set_help_all_flag("--help-all", tr("Print the help of every command and exit"));
        app.footer(std::string(tr("Each command has its own help: tintwright-cli COMMAND --help; --help-all prints "
                                  "them all at once."))
            + "\n\n" + tr(exitStatus)
            + "\n\n"
            // TRANSLATORS: the heading of the uses of each command.
            + tr("Examples:"));
        // Exactly one command has to be given; parse() relies on this when it uses chosen()
        // without a null test after a parse that succeeded.
        app.require_subcommand(1);
        // Each name in the table must also be the name of a row, since the summary is read from
        // there.
        for (const CommandEntry& entry : commandTable()) {
            // A command's summary is its row's.
            Defined defined { app.add_subcommand(
                                  std::string(entry.name), tr(tw::commands::rowNamed(entry.name)->summary)),
                entry.make() };
            defined.command->define(*defined.app);
            // TRANSLATORS: the heading of the program's commands.
            defined.app->group(tr("Commands"));
            // Appends to the footer that ends in "Examples:", so the examples follow it in the
            // table's order.
            app.footer(app.get_footer() + "\n  " + std::string(defined.command->example()));
            commands.push_back(std::move(defined));
        }
    }

    // Null when CLI11 did not get as far as a command, as with a bare "--help". A command whose
    // own options were wrong counts as parsed, which lets the error name it.
    Defined* chosen()
    {
        for (Defined& c : commands) {
            if (c.app->parsed())
                return &c;
        }
        return nullptr;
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
        // A lone "-" is not taken for an option, so it is refused below as an unknown command.
        if (word != "--" && word.size() > 1 && word[0] == '-') {
            helpOrVersion
                = helpOrVersion || word == "-h" || word == "--help" || word == "--help-all" || word == "--version";
            continue;
        }
        // For "-- patch phone.smg" the command is the word after the "--", and skipped becomes 1.
        // A "--" at the very end gives an empty name, which is refused as unknown.
        const std::string command = word == "--" ? (i + 1 < argc ? argv[i + 1] : "") : word;
        if (word == "--")
            skipped = i;
        if (!isCommand(command))
            throw UsageError(tw::words::fill(
                tw::words::tr("unknown command \"%1$s\"; the commands are %2$s"), { command, commandList() }));
        commandGiven = true;
    }
    if (!commandGiven && !helpOrVersion)
        throw UsageError(tw::words::fill(tw::words::tr("no command given; the commands are %s"), { commandList() }));
    Parser p;
    // The help and version exceptions derive from ParseError, so their handlers have to stand
    // before the general one.
    try {
        std::vector<const char*> args(argv, argv + argc);
        // Position 0 is the program's name, so skipped is 0 only when there is no "--" to drop. In
        // the example above, "patch" moves to position 1.
        if (skipped > 0)
            args.erase(args.begin() + skipped);
        p.app.parse(int(args.size()), args.data());
    } catch (const CLI::CallForHelp&) {
        const Defined* command = p.chosen();
        throw Informational { command ? command->app->help(programName) : p.app.help() };
    } catch (const CLI::CallForAllHelp&) {
        throw Informational { p.app.help("", CLI::AppFormatMode::All) };
    } catch (const CLI::CallForVersion&) {
        throw Informational { p.app.version() + "\n" };
    } catch (const CLI::ParseError& e) {
        const Defined* command = p.chosen();
        if (command == nullptr)
            throw UsageError(oneLine(usageWords(e)));
        const std::string name = command->app->get_name();
        throw UsageError(name + ": " + oneLine(usageWords(e)), name);
    }
    Defined* command = p.chosen();
    const std::string name = command->app->get_name();
    try {
        // Runs after parsing, since it compares and joins option values. Its errors do not know
        // the command's name, so they are thrown again with it.
        command->command->check();
    } catch (const UsageError& e) {
        throw UsageError(e.what(), name);
    }
    // The Command is moved out before the Parser, with the CLI11 options bound to it, is
    // destroyed; its members keep the parsed values.
    return { name, std::move(command->command) };
}

} // namespace cli
