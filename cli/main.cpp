// tintwright-cli: the window's commands for scripts, on the same core.
// What a command prints goes to standard output only when it succeeded;
// every failure is one line on standard error (one JSON object with --json).
// Each report is written out as it is printed (cli/reporter.h), so whether
// it arrived is known while the command still knows what it wrote.
#include "cli/options.h"
#include "cli/reporter.h"
#include "commands/registry.h"
#include "fileio/command_lock.h"
#include "texts/catalog.h"
#include "texts/locale_folder.h"

#include <csignal>
#include <optional>

namespace
{

// Runs the command line's command and returns the exit status.
int commandStatus(int argc, char* argv[], bool asJson)
{
    cli::Invocation inv;
    try {
        inv = cli::parse(argc, argv);
    } catch (const cli::Informational& i) {
        return cli::Reporter({}, asJson).print(i.text + (i.text.empty() || i.text.back() == '\n' ? "" : "\n"));
    } catch (const cli::UsageError& e) {
        cli::Reporter(e.command, asJson).fail(cli::wrongUsage, e.what());
        return cli::wrongUsage;
    }
    // What another command refused because of this one is told.
    tw::setCommandName(std::string(cli::programName) + " " + inv.name);
    const cli::Reporter report(inv.name, inv.command->asJson);
    try {
        // Each command loads its files into a session of its own.
        tw::commands::Session session;
        return report.tell(
            tw::commands::run(*tw::commands::rowNamed(inv.command->row()), session, inv.command->request()));
    } catch (const std::exception& e) {
        report.fail(e);
    }
    return cli::failed;
}

} // namespace

int main(int argc, char* argv[])
{
    // A closed pipe behind standard output must not end the program before
    // it can say what it wrote: the write fails with EPIPE instead, and the
    // reporter tells a report lost after the files are in place (status 3)
    // from a failure (status 1).
    std::signal(SIGPIPE, SIG_IGN);
    tw::words::useLanguageOfEnvironment(tw::words::localeFolderBesideProgram().c_str());
    // Scripts read --json: its words are English in every language.
    const bool asJson = cli::asksForJson(argc, argv);
    std::optional<tw::words::PlainEnglish> english;
    if (asJson)
        english.emplace();
    return commandStatus(argc, argv, asJson);
}
