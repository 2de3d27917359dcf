#pragma once

// What the rows that take an FPA script share: the script opened and read
// once, held against writers while the command runs, and checked against
// the CG15 file the session holds.

#include "commands/registry.h"
#include "patch/fpa_check.h"
#include "patch/fpa_reader.h"

#include <string>

namespace tw::commands
{

struct ReadScript {
    std::string path;
    InputFile file;
    fpa::Script script;
    fpa::Source source() const { return fpa::sourceOf(file); }
};

// Opens and reads the request's "script". Throws Failure for a script that
// cannot be opened or read, or is malformed (`step`: the command's).
ReadScript readScript(const Json& request, Step step);

// The script against the session's CG15 file (loaded by the row). Throws
// Failure when the file cannot be read.
fpa::Check checkAgainst(const ReadScript& script, const Session& session);

// A row that loads the request's "cg15" into the session, held as `Hold`.
void loadScriptCg15(Session& session, const Json& request, InputFile::Hold hold);

} // namespace tw::commands
