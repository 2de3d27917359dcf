// tintwright-cli: the window's commands for scripts, on the same core.
// What a command prints goes to standard output only when it succeeded;
// every failure is one line on standard error (one JSON object with --json).
#include "commands/report_json.h"
#include "cli/options.h"
#include "commands/report_text.h"
#include "commands/commands.h"
#include "commands/extract.h"
#include "commands/file_sums.h"
#include "commands/restore.h"
#include "commands/verify.h"

#include <cerrno>
#include <cstring>
#include <iostream>

namespace
{

using namespace tw;
using cli::Invocation;
namespace json = tw::commands::json;

std::string dumped(const json::json& document, int indent)
{
    return document.dump(indent, ' ', false, json::json::error_handler_t::replace);
}

// Reports failures on standard error, as text or JSON.
class Reporter
{
public:
    Reporter(std::string command, bool asJson)
        : command_(std::move(command))
        , asJson_(asJson)
    {
    }

    // The one place an error becomes the command line's words, through the
    // commands' table: a failure of a file (a core error that names one is
    // taken as a failure of that file) as "FILE: what happened: cause", a
    // core error naming none by its window text on one line, any other by
    // its own text.
    void fail(const std::exception& error) const
    {
        const auto* core = dynamic_cast<const Error*>(&error);
        if (core == nullptr)
            return fail(cli::failed, commands::oneLine(error.what()));
        const auto* failure = dynamic_cast<const commands::Failure*>(core);
        if (failure == nullptr && core->path().empty())
            return fail(cli::failed, commands::oneLine(commands::windowTextOf(*core).whole()));
        const commands::ErrorWords words
            = commands::wordsOf(failure ? *failure : commands::failureOf(*core, core->path(), commands::Step::AnyFile));
        fail(cli::failed, words.line(), &words);
    }

    void fail(int status, const std::string& words, const commands::ErrorWords* failure = nullptr,
        const commands::Result* result = nullptr) const
    {
        const std::string line = std::string(cli::programName) + ": " + words;
        if (asJson_)
            std::cerr << dumped(json::error(command_, status, line, failure, result), -1) << '\n';
        else
            std::cerr << line << '\n';
    }

private:
    std::string command_;
    bool asJson_;
};

// info: every file that can be described is; each other one is reported.
int info(const Invocation& inv, const Reporter& report)
{
    const commands::InfoReport described = commands::describeFiles({ inv.files });
    for (const commands::Failure& f : described.failures)
        report.fail(f);
    const int status = described.failures.empty() ? cli::done : cli::failed;
    if (described.files.empty())
        return status; // nothing was described: nothing to print
    std::cout << (inv.json ? dumped(json::info(described), 2) + "\n" : tw::commands::text::info(described));
    return status;
}

// extract: the files written, or nothing at all.
int extract(const Invocation& inv)
{
    const commands::ExtractResult result = commands::extractStyles(inv.extract);
    std::cout << (inv.json ? dumped(json::extracted(inv.extract.cg15, result), 2) + "\n"
                           : tw::commands::text::extracted(result));
    return cli::done;
}

// verify: the comparison is printed in either case; a byte changed that no
// patch changes is a failure besides, with its line on standard error.
int verify(const Invocation& inv, const Reporter& report)
{
    const commands::Verdict verdict = commands::verifyPatch(inv.verify);
    std::cout << (inv.json ? dumped(json::verdict(verdict), 2) + "\n" : tw::commands::text::verdict(verdict));
    if (verdict.clean())
        return cli::done;
    report.fail(commands::Failure(Error(verdict.fault()), verdict.patched));
    return cli::failed;
}

// plan, patch, fpa, restore: all or nothing on standard output.
int run(const Invocation& inv, const Reporter& report)
{
    const auto& r = inv.request;
    std::string out;
    if (inv.command == "plan" && inv.restore) {
        const commands::RestorePlan plan = commands::planRestore({ r.cg15, r.backupFolder });
        out = inv.json ? dumped(json::restorePlan(r.cg15, plan), 2) + "\n" : tw::commands::text::restorePlan(plan);
    } else if (inv.command == "plan") {
        const commands::PlanResult plan = commands::planPatch(r);
        out = inv.json ? dumped(json::plan(r.cg15, plan), 2) + "\n" : tw::commands::text::plan(plan);
    } else {
        const commands::Result result = inv.command == "patch" ? commands::patchCg15(r)
            : inv.command == "fpa"                             ? commands::createFpa(r)
                                                               : commands::restoreCg15({ r.cg15, r.backupFolder });
        if (result.outcome == commands::Outcome::KeptAsTemp) {
            const std::string temp = result.written.back().name.text;
            report.fail(cli::failed,
                commands::fileName(r.cg15).text + ": could not be replaced; the patched file is kept as " + temp,
                nullptr, &result);
            return cli::failed;
        }
        out = inv.json ? dumped(json::document(inv.command, json::outcome(r.cg15, result)), 2) + "\n"
                       : tw::commands::text::written(result);
    }
    std::cout << out;
    return cli::done;
}

// Runs the command line's command; `command` is set to its name once known.
int commandStatus(int argc, char* argv[], bool asJson, std::string& command)
{
    Invocation inv;
    try {
        inv = cli::parse(argc, argv);
    } catch (const cli::Informational& i) {
        std::cout << i.text << (i.text.empty() || i.text.back() == '\n' ? "" : "\n");
        return cli::done;
    } catch (const cli::UsageError& e) {
        command = e.command;
        Reporter(e.command, asJson).fail(cli::wrongUsage, e.what());
        return cli::wrongUsage;
    }
    command = inv.command;
    const Reporter report(inv.command, inv.json);
    try {
        if (inv.command == "info")
            return info(inv, report);
        if (inv.command == "extract")
            return extract(inv);
        if (inv.command == "verify")
            return verify(inv, report);
        return run(inv, report);
    } catch (const commands::Failure& f) {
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
    Reporter(command, asJson).fail(cli::failed, std::string("standard output: cannot write: ") + std::strerror(reason));
    return cli::failed;
}
