#include "cli/reporter.h"

#include "cli/json_text.h"
#include "cli/options.h"
#include "commands/names.h"
#include "commands/report_json.h"

#include <iostream>

namespace cli
{

using namespace tw;

Reporter::Reporter(std::string command, bool asJson)
    : command_(std::move(command))
    , asJson_(asJson)
{
}

void Reporter::fail(const std::exception& error) const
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

void Reporter::fail(
    int status, const std::string& words, const commands::ErrorWords* failure, const commands::Result* result) const
{
    // Every line the program prints on standard error passes here: the
    // arguments of a usage error (CLI11's messages quote them) are shown as
    // every name is, a control byte as "?".
    const std::string line = commands::shownText(std::string(cli::programName) + ": " + words);
    if (asJson_)
        std::cerr << dumped(json::error(command_, status, line, failure, result), -1) << '\n';
    else
        std::cerr << line << '\n';
}

} // namespace cli
