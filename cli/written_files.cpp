#include "cli/written_files.h"

#include "cli/json_text.h"
#include "cli/options.h"
#include "commands/report_json.h"
#include "commands/report_text.h"

namespace cli
{

int printWritten(const std::string& command, const std::string& cg15, const tw::commands::Result& result, bool asJson,
    const Reporter& report)
{
    namespace commands = tw::commands;
    if (result.outcome == commands::Outcome::KeptAsTemp) {
        const std::string temp = result.written.back().name.text;
        report.fail(cli::failed,
            commands::pathName(cg15).text + ": could not be replaced; the patched file is kept as " + temp, nullptr,
            &result);
        return cli::failed;
    }
    return report.print(asJson ? dumped(json::document(command, json::outcome(cg15, result)), 2) + "\n"
                               : tw::commands::text::written(result),
        cg15, result);
}

} // namespace cli
