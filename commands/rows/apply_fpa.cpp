// applyFpa and undoFpa: an FPA script applied to a CG15 file, as the
// flashing tool applies it to the phone, through the patch's one guarded
// replacement; and the script that takes it back.
#include "commands/rows/fpa_parts.h"
#include "commands/rows/request.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"
#include "patch/fpa_undo.h"
#include "patch/in_place.h"

namespace tw::commands
{
namespace
{

bool valueOf(const Json& request, const char* key, bool otherwise)
{
    const auto it = request.find(key);
    return it == request.end() || it->is_null() ? otherwise : it->get<bool>();
}

// A script the check does not pass is refused with the check's reason; with
// "force", all but a line past the end of the file (a malformed script never
// comes this far).
void refuseUnfit(const fpa::Check& check, const std::string& script, bool force)
{
    for (const Error& fault : check.faults) {
        if (!force || fault.reason<fpa::ScriptReason>() == fpa::ScriptReason::LinePastEnd)
            throw failureOf(fault, script, Step::Patching);
    }
}

// An apply holds its CG15 file, from the load on, as one that will be
// replaced, as a patch does.
void loadApply(Session& session, const Json& request)
{
    loadScriptCg15(session, request, InputFile::Hold::Replacing);
}

// {"script", "cg15" (none: the session's), "force", "backupCg15", "backupFolder"}
Report runApply(Session& session, const Json& request)
{
    const ReadScript s = readScript(request, Step::Patching);
    const fpa::Check check = checkAgainst(s, session);
    const bool forced = valueOf(request, "force", false);
    refuseUnfit(check, s.path, forced);
    const std::string cg15 = session.cg15FileName();
    std::vector<patch::Edit> edits = onFile(s.path, [&] { return fpa::editsOf(s.source(), check); });
    auto r = patch::requestFor(
        *session.cg15Stream(), cg15, session.cg15Identity(), session.cg15Layout(), std::move(edits));
    r.backupCg15 = valueOf(request, "backupCg15", true);
    r.backupFolder = request::optionalText(request, "backupFolder");
    r.otherInputs.push_back(s.file.identity());
    // Forced, the script's lines are written where they say, the DRM marker
    // and the firmware name included; check-fpa told what they cover.
    if (forced)
        r.overLoaded = patch::OverLoaded::Allowed;
    const patch::InPlaceResult patched = onFile(cg15, Step::Patching, [&] { return patch::patchInPlace(r); });
    // The file is another now: nothing more is read of what was loaded.
    session.resetCg15();

    Result result = Result::of(patched.outcome == Replacement::Ending::Done ? Outcome::Patched : Outcome::KeptAsTemp);
    for (const patch::WrittenPath& w : patched.written)
        result.written.push_back({ w.role, w.slot, pathName(w.path) });
    result.edits = std::move(r.plan);
    return writtenReport("apply-fpa", cg15, result, request);
}

void loadUndo(Session& session, const Json& request)
{
    loadScriptCg15(session, request, InputFile::Hold::Reading);
}

// {"script", "cg15" (none: the session's), "folder" (none: the session's)}
// The undo is staged whole from the script read again, then placed only if
// the script is still the file that was read and checked: its text copied
// again is that text, and no write reached it since.
Report runUndo(Session& session, const Json& request)
{
    const ReadScript s = readScript(request, Step::Scripting);
    const std::string cg15 = session.cg15FileName();
    if (!session.cg15Loaded() || !session.cg15Stream())
        throw failureOf(Error::cannotOpen(cg15, 0), cg15);
    const std::string folder = request::optionalText(request, "folder").value_or(session.folder());
    const std::string undo = inFolder(folder, fpa::undoFileName(s.path));
    onFile(undo, Step::Scripting, [&] {
        Outputs outputs;
        outputs.addInput(s.file);
        outputs.addInput(session.cg15Identity());
        fpa::stageUndo(outputs, undo, s.source(), s.script, s.path, *session.cg15Stream());
        // Synced first, so that the script's last check comes as near to the
        // placing as it can.
        outputs.finish();
        s.checkUnchanged();
        outputs.commit();
    });
    Result result = Result::of(Outcome::FpaCreated);
    result.written.push_back({ FileRole::Script, 0, pathName(undo) });
    return writtenReport("undo-fpa", cg15, result, request);
}

int64_t readsScript(const Session& /*session*/, const Json& request)
{
    return lengthOf(request.at("script").get<std::string>());
}

using Field = CommandLineField;
constexpr Field applyFields[] {
    { Field::Kind::Name, "SCRIPT.fpa", "script", words::N_("The FPA script") },
    { Field::Kind::Name, "FIRMWARE.smg", "cg15", words::N_("The CG15 file to patch (*.smg)") },
    { Field::Kind::NotFlag, "--no-backup", "backupCg15", words::N_("Do not keep the .Bak copy of the CG15 file") },
    { Field::Kind::Folder, "--backup-dir", "backupFolder", words::N_("Put the .Bak in DIR"), "DIR" },
    { Field::Kind::Flag, "--force", "force",
        words::N_("Apply a script that check-fpa does not pass (never one that writes past the end of the file)") },
};
[[maybe_unused]] const CommandLine applyLine { .fields = applyFields,
    .excludes = { "--no-backup", "--backup-dir" },
    .notes = words::N_(
        "Writes exactly the script's bytes at the script's offsets; the length stays the same. A script that "
        "check-fpa does not pass is refused, and nothing is written, unless --force is given. Files written: the "
        "patched CG15 file and its .Bak; no style backups (undo-fpa writes the way back)."),
    .example = "tintwright-cli apply-fpa ColourStyle.fpa phone.smg" };

constexpr Field undoFields[] {
    { Field::Kind::Name, "SCRIPT.fpa", "script", words::N_("The FPA script") },
    { Field::Kind::Name, "FIRMWARE.smg", "cg15", words::N_("The CG15 file as the phone holds it now (*.smg)") },
    { Field::Kind::Folder, "-o,--output", "folder", words::N_("Folder to write the undo script in (default: here)"),
        "DIR" },
};
[[maybe_unused]] const CommandLine undoLine { .fields = undoFields,
    .notes
    = words::N_("Files written: STEM-Undo.fpa, the script byte for byte with each line's bytes taken from the CG15 "
                "file and \"Undo \" before its description. It is never written over the script or the CG15 file."),
    .example = "tintwright-cli undo-fpa ColourStyle.fpa phone.smg -o undo" };

} // namespace

const Row applyFpaRow { .name = "apply-fpa",
    .needs = Needs::Cg15File,
    .summary = words::N_("Apply an FPA script to a CG15 file in place, with its .Bak"),
    .load = loadApply,
    .run = runApply,
    .reads = readsScript,
    .commandLine = TINTWRIGHT_COMMAND_LINE(applyLine) };
const Row undoFpaRow { .name = "undo-fpa",
    .needs = Needs::Cg15File,
    .summary = words::N_("Write the FPA script that undoes a script on this CG15 file"),
    .load = loadUndo,
    .run = runUndo,
    .reads = readsScript,
    .commandLine = TINTWRIGHT_COMMAND_LINE(undoLine) };

} // namespace tw::commands
