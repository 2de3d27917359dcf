#include "commands/registry.h"

#include "commands/report_json.h"
#include "commands/report_text.h"
#include "commands/rows/rows.h"

#include <algorithm>
#include <array>

namespace tw::commands
{
namespace
{

#define TINTWRIGHT_ROW_ENTRY(name) name##Row,
const std::array table { TINTWRIGHT_ROWS(TINTWRIGHT_ROW_ENTRY) };
#undef TINTWRIGHT_ROW_ENTRY

} // namespace

std::span<const Row> rows()
{
    return table;
}

const Row* rowNamed(std::string_view name)
{
    const auto* const it
        = std::find_if(table.begin(), table.end(), [name](const Row& row) { return row.name == name; });
    return it == table.end() ? nullptr : &*it;
}

Report run(const Row& row, Session& session, const Json& request)
{
    row.load(session, request);
    return row.run(session, request);
}

std::string lostLine(const Report& report, int errorNumber)
{
    return text::reportLost(report.placed, errorNumber);
}

Json lostDocument(std::string_view command, const Report& report, int status, const std::string& line, int errorNumber)
{
    return json::reportLost(std::string(command), status, line, errorNumber, report.placedFiles);
}

} // namespace tw::commands
