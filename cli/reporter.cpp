#include "cli/reporter.h"

#include "cli/json_text.h"
#include "cli/options.h"
#include "commands/names.h"
#include "commands/report_json.h"
#include "texts/catalog.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <unistd.h>

namespace cli
{
namespace
{

using namespace tw;

// Writes `text` on standard output, past any buffer: 0, or the error number
// of the write that failed (EPIPE for a closed pipe, as main ignores
// SIGPIPE). Nothing is left in a buffer for the exit to write later, so a
// report said to be lost is not delivered after all.
int printed(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, text.data() + at, text.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        at += size_t(n);
    }
    return 0;
}

// Every line the program prints on standard error begins so: the arguments
// of a usage error (CLI11's messages quote them) are shown as every name
// is, a control byte as "?".
std::string lineOf(const std::string& words)
{
    return commands::shownText(std::string(cli::programName) + ": " + words);
}

} // namespace

Reporter::Reporter(std::string command, bool asJson)
    : command_(std::move(command))
    , asJson_(asJson)
{
}

int Reporter::print(const std::string& report) const
{
    const int why = printed(report);
    if (why == 0)
        return cli::done;
    // TRANSLATORS: %s is the system's words for why ("Broken pipe").
    fail(cli::failed, tw::words::fill(tw::words::tr("standard output: cannot write: %s"), { std::strerror(why) }));
    return cli::failed;
}

int Reporter::tell(const commands::Report& report) const
{
    using Told = commands::Report::Told;
    if (report.failuresTold == Told::AsFound)
        tellFailures(report);
    int status = cli::done;
    if (!report.document.is_null()) {
        const std::string text = asJson_ ? dumped(report.document, 2) + "\n" : report.text;
        if (report.placed.empty()) {
            status = print(text);
        } else if (const int why = printed(text); why != 0) {
            const std::string line = lineOf(commands::lostLine(report, why));
            if (asJson_)
                std::cerr << dumped(commands::lostDocument(command_, report, cli::reportLost, line, why), -1) << '\n';
            else
                std::cerr << line << '\n';
            status = cli::reportLost;
        }
    }
    if (report.failuresTold == Told::AfterReport)
        tellFailures(report);
    return report.failed() ? cli::failed : status;
}

void Reporter::tellFailures(const commands::Report& report) const
{
    for (const commands::ToldFailure& f : report.failures)
        fail(cli::failed, f.line, f.words ? &*f.words : nullptr, f.written);
}

void Reporter::fail(const std::exception& error) const
{
    const commands::ErrorWords words = commands::describe(error);
    fail(cli::failed, words.line(), words.namesFile() ? &words : nullptr);
}

void Reporter::fail(
    int status, const std::string& words, const commands::ErrorWords* failure, const commands::Json& written) const
{
    const std::string line = lineOf(words);
    if (asJson_)
        std::cerr << dumped(json::error(command_, status, line, failure, written), -1) << '\n';
    else
        std::cerr << line << '\n';
}

} // namespace cli
