// patch and fpa: the CG15 file patched in place with its backups, or the
// FPA script of the same edits.
#include "commands/rows/request.h"
#include "commands/rows/rows.h"
#include "commands/rows/told.h"

namespace tw::commands
{
namespace
{

// A patch holds its CG15 file, from the load on, as one that will be
// replaced: of two patches of one file, one goes ahead.
void loadPatch(Session& session, const Json& request)
{
    request::loadPatchFiles(session, request::patchOf(request), InputFile::Hold::Replacing);
}

Report runPatch(Session& session, const Json& request)
{
    const std::string cg15 = request::cg15Of(request, session);
    return writtenReport("patch", cg15, session.patch(request::patchOf(request)));
}

void loadFpa(Session& session, const Json& request)
{
    request::loadPatchFiles(session, request::patchOf(request), InputFile::Hold::Reading);
}

Report runFpa(Session& session, const Json& request)
{
    return writtenReport("fpa", request::cg15Of(request, session), session.createFpa(request::patchOf(request)));
}

} // namespace

const Row patchRow { "patch", Needs::Cg15File, loadPatch, runPatch };
const Row fpaRow { "fpa", Needs::Cg15File, loadFpa, runFpa };

} // namespace tw::commands
