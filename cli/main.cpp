// tintwright-cli: the window's commands for scripts, on the same core.
// What a command prints goes to standard output only when it succeeded;
// every failure is one line on standard error (one JSON object with --json).
#include "cli/options.h"
#include "cli/reporter.h"
#include "commands/commands.h"
#include "fileio/command_lock.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace
{

// Runs the command line's command; `command` is set to its name once known.
int commandStatus(int argc, char* argv[], bool asJson, std::string& command)
{
    cli::Invocation inv;
    try {
        inv = cli::parse(argc, argv);
    } catch (const cli::Informational& i) {
        std::cout << i.text << (i.text.empty() || i.text.back() == '\n' ? "" : "\n");
        return cli::done;
    } catch (const cli::UsageError& e) {
        command = e.command;
        cli::Reporter(e.command, asJson).fail(cli::wrongUsage, e.what());
        return cli::wrongUsage;
    }
    command = inv.name;
    // What another command refused because of this one is told.
    tw::setCommandName(std::string(cli::programName) + " " + inv.name);
    const cli::Reporter report(inv.name, inv.command->asJson);
    try {
        return inv.command->run(report);
    } catch (const tw::commands::Failure& f) {
        report.fail(f);
    } catch (const std::exception& e) {
        report.fail(e);
    }
    return cli::failed;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool asJson = cli::asksForJson(argc, argv);
    std::string command;
    const int status = commandStatus(argc, argv, asJson, command);
    // What was printed is only delivered once it is flushed: a full disk or
    // a closed pipe behind standard output makes the command a failure.
    errno = 0;
    if (std::cout.flush())
        return status;
    const int reason = errno != 0 ? errno : EIO;
    cli::Reporter(command, asJson)
        .fail(cli::failed, std::string("standard output: cannot write: ") + std::strerror(reason));
    return cli::failed;
}
