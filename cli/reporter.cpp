#include "cli/reporter.h"

#include "cli/json_report.h"
#include "cli/json_text.h"
#include "cli/options.h"

#include <iostream>

namespace cli
{

using namespace tw;

Reporter::Reporter(std::string command, bool asJson)
    : command_(std::move(command))
    , asJson_(asJson)
{
}

void Reporter::fail(const commands::Failure& failure) const
{
    fail(cli::failed, failure.line(), &failure);
}

void Reporter::fail(const std::exception& error) const
{
    const auto* core = dynamic_cast<const Error*>(&error);
    if (core == nullptr || core->path().empty())
        return fail(cli::failed, commands::oneLine(error.what()));
    fail(commands::failureOf(*core, core->path(), "the file"));
}

void Reporter::fail(
    int status, const std::string& words, const commands::Failure* failure, const commands::Result* result) const
{
    const std::string line = std::string(cli::programName) + ": " + words;
    if (asJson_)
        std::cerr << dumped(json::error(command_, status, line, failure, result), -1) << '\n';
    else
        std::cerr << line << '\n';
}

} // namespace cli
