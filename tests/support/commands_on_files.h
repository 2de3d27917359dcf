#pragma once

// The commands on files named by path, as the command line runs them: the
// files loaded into a session of the command's own by its row's loading
// step, then the command's step on that session, its result as it is.

#include "commands/rows/request.h"
#include "commands/session.h"

namespace fixtures
{

// A session of its own holding the files the request names.
inline tw::commands::Session loadedFor(const tw::commands::PatchRequest& r, tw::InputFile::Hold hold)
{
    tw::commands::Session session;
    tw::commands::request::loadPatchFiles(session, r, hold);
    return session;
}

inline tw::commands::PlanResult planPatch(const tw::commands::PatchRequest& r)
{
    return loadedFor(r, tw::InputFile::Hold::Reading).plan(r);
}

inline tw::commands::Result patchCg15(const tw::commands::PatchRequest& r)
{
    return loadedFor(r, tw::InputFile::Hold::Replacing).patch(r);
}

inline tw::commands::Result createFpa(const tw::commands::PatchRequest& r)
{
    return loadedFor(r, tw::InputFile::Hold::Reading).createFpa(r);
}

inline tw::commands::ExtractResult extractStyles(const tw::commands::ExtractRequest& r)
{
    tw::commands::Session session;
    tw::commands::request::loadCg15File(session, r.cg15, tw::InputFile::Hold::Reading);
    return session.extract(r);
}

} // namespace fixtures
