// patch and fpa: the CG15 file patched in place with its backups, or the
// FPA script of the same edits.
#include "commands/rows/request.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"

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
    return writtenReport("patch", cg15, session.patch(request::patchOf(request)), request);
}

void loadFpa(Session& session, const Json& request)
{
    request::loadPatchFiles(session, request::patchOf(request), InputFile::Hold::Reading);
}

Report runFpa(Session& session, const Json& request)
{
    return writtenReport(
        "fpa", request::cg15Of(request, session), session.createFpa(request::patchOf(request)), request);
}

// The loaded file, copied whole into the patched one, and the patched file
// again where the patch checks what it wrote.
int64_t readsToPatch(const Session& session, const Json& request)
{
    const std::optional<std::string> named = request::optionalText(request, "cg15");
    const int64_t length = named ? lengthOf(*named) : session.cg15Loaded() ? session.cg15Identity().size : 0;
    return request::patchOf(request).verify ? 2 * length : length;
}

} // namespace

const Row patchRow { .name = "patch",
    .needs = Needs::Cg15File,
    .summary = words::N_("Patch the CG15 file in place, with backups"),
    .load = loadPatch,
    .run = runPatch,
    .reads = readsToPatch };
const Row fpaRow { .name = "fpa",
    .needs = Needs::Cg15File,
    .summary = words::N_("Write an FPA patch script for FlashBackup"),
    .load = loadFpa,
    .run = runFpa,
    .reads = readsLittle };

} // namespace tw::commands
