/*
 * Reads an FPA script once, keeps its open file beside the parsed form, and checks it against the
 * CG15 file in the session. That file must be in the session before checkAgainst is called, put
 * there by loadScriptCg15 or by an earlier load.
 */
#include "commands/rows/fpa_parts.h"

#include "commands/rows/request.h"
#include "patch/patch_errors.h"

namespace tw::commands
{

ReadScript readScript(const Json& request, Step step)
{
    const std::string path = request.at("script").get<std::string>();
    // The identity is taken before fpa::read, so that a write made during the reading also shows
    // as a change in checkUnchanged.
    return onFile(path, step, [&] {
        InputFile file = InputFile::open(path);
        const FileIdentity asRead = file.identity();
        fpa::Script script = fpa::read(fpa::sourceOf(file), path);
        return ReadScript { path, std::move(file), asRead, std::move(script) };
    });
}

void ReadScript::checkUnchanged() const
{
    if (file.identity() != asRead)
        throw patch::errors::scriptChanged(path);
}

fpa::Check checkAgainst(const ReadScript& s, const Session& session)
{
    const std::string& cg15 = session.cg15FileName();
    // Both are tested, as the stream is dereferenced below.
    if (!session.cg15Loaded() || !session.cg15Stream())
        throw failureOf(Error::cannotOpen(cg15, 0), cg15);
    return onFile(cg15, [&] {
        return fpa::check(
            s.source(), s.script, s.path, *session.cg15Stream(), session.cg15Layout(), session.firmwareName());
    });
}

// A missing or null "cg15" leaves the session's file as it is.
void loadScriptCg15(Session& session, const Json& request, InputFile::Hold hold)
{
    if (const auto cg15 = request::optionalText(request, "cg15"))
        request::loadCg15File(session, *cg15, hold);
}

} // namespace tw::commands
