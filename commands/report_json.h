#pragma once

#include "commands/commands.h"
#include "commands/error_words.h"
#include "commands/extract.h"
#include "commands/info.h"
#include "commands/report_text.h"
#include "commands/restore.h"
#include "commands/verify.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// The results of the core's commands as JSON for scripts; the shape is
// written down in docs/cli-json.md and docs/cli-json.schema.json. Every name
// comes as {"text", "hex"}: the text to show and the exact bytes. Their
// words for people ("message", "refusal", an error's words) are English in
// every language, worded under words::PlainEnglish, so that the contract
// scripts rely on stays one; only the page's sentences of a verdict
// (verdictSentences) are in the user's language.
namespace tw::commands::json
{

using json = nlohmann::ordered_json;

inline constexpr int schemaVersion = 1;

// One member of an object, for object() below.
struct Member {
    const char* key;
    json value;
};

// An object of `members` in their order. nlohmann's nested initializer lists
// are expanded where they are written, each key and value wrapped and each
// given its own cleanup; object() builds the same object in one call, which
// keeps the page's module small.
json object(std::initializer_list<Member> members);

// {"schemaVersion": 1, "command": command} with `body`'s fields added.
json document(const std::string& command, const json& body);

// `sha256` of the whole file; `bodyCrc32s` of each slot's style body.
json cg15Info(const tw::commands::Cg15File& file, const std::string& sha256,
    const std::array<std::string, tw::cg15::slotCount>& bodyCrc32s);
json styleInfo(const std::string& path, const tw::spcolour::Style& style, const std::string& sha256);
// The info document of the files described.
json info(const tw::commands::InfoReport& report);
json plan(const std::string& cg15, const tw::commands::PlanResult& plan);
json restorePlan(const std::string& cg15, const tw::commands::RestorePlan& plan);
json outcome(const std::string& cg15, const tw::commands::Result& result);
json extracted(const std::string& cg15, const tw::commands::ExtractResult& result);
json verdict(const tw::commands::Verdict& verdict);
// The page's sentences of a verdict: {"summary", "brief", "lines": [{"kind",
// "slot", "changed", "words", "runs": [{"offset", "words"}]}]}, "slot" 0 and
// "changed" null where a line has none.
json verdictSentences(const tw::commands::text::VerdictSentences& sentences);

// The error object of a failed command (`command` empty when none was
// recognised): `status` is the exit status; `line` the line printed, which
// ends with the line of `words`, the table's words for the failure of a
// file, where it was one (both are told in English); `written`
// (whatWasWritten) what was written when the command got that far, else
// null.
json error(const std::string& command, int status, const std::string& line,
    const tw::commands::ErrorWords* words = nullptr, const json& written = nullptr);
// {"outcome", "message", "written"} of a command that failed after it wrote.
json whatWasWritten(const tw::commands::Result& result);

// The "file" and "written" of a command's report, for the object told when
// the report could not be written.
json placedFiles(const std::string& cg15, const tw::commands::Result& result);
json placedFiles(const std::string& cg15, const tw::commands::ExtractResult& result);
// The object of a command whose files are in place when its report could
// not be written: `status` is the exit status, `line` the line printed
// without --json (text::reportLost), `errorNumber` why the report was lost;
// `placed` (placedFiles) names the files.
json reportLost(const std::string& command, int status, const std::string& line, int errorNumber, const json& placed);

} // namespace tw::commands::json
