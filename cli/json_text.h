#pragma once

#include "commands/report_json.h"

#include <string>

namespace cli
{

namespace json = tw::commands::json;

// A JSON document as the program prints it: a text that is no UTF-8 shows
// U+FFFD where dumping would throw (a name's exact bytes are in its "hex").
inline std::string dumped(const json::json& document, int indent)
{
    return document.dump(indent, ' ', false, json::json::error_handler_t::replace);
}

} // namespace cli
