#pragma once

// What several rows share: a failure told beside a report, the report of a
// command that writes files, and the loading step and the count of bytes
// read of rows that need none.

#include "commands/registry.h"

#include <functional>
#include <string>
#include <string_view>

namespace tw::commands
{

// A failure of one file, in the table's words.
ToldFailure toldOf(const Failure& failure);
// A failure made with words of its own (a verdict's fault), by `make`:
// made again in English, for the words told in English.
ToldFailure toldOf(const std::function<Failure()>& make);

// Patch, FPA and restore: the files `result` wrote, as the versioned
// document of `command` and in words; a CG15 file that could not be replaced
// is a failure that names the ".tmp" kept instead, with nothing to print.
// A verdict is told as verdictDocument tells it for `request`.
Report writtenReport(std::string_view command, const std::string& cg15, const Result& result, const Json& request);

// A verdict as its document; with the page's sentences of it as "shown"
// where the request asks for them ("shown": true, which the command line
// never sends).
Json verdictDocument(const Verdict& verdict, const Json& request);

// A row that loads nothing before it runs.
void loadsNothing(Session& session, const Json& request);
// A row that reads too few bytes for its progress to tell.
int64_t readsLittle(const Session& session, const Json& request);
// The length of a file named in a request; 0 for one that cannot be told.
int64_t lengthOf(const std::string& path);

} // namespace tw::commands
