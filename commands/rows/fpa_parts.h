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
    FileIdentity asRead; // the file's identity from before its first byte was read
    fpa::Script script;
    fpa::Source source() const { return fpa::sourceOf(file); }
    // Throws Error::fileChanged(path) when the file is no longer as it was
    // read: written to, cut short or grown since, as far as its times and
    // its length tell. Other programs may write it without asking (the hold
    // keeps only Tintwright's commands away), so a command that writes what
    // it copied from the script checks this just before it places it.
    void checkUnchanged() const;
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
