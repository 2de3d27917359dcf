#include "commands/report_json.h"

#include "commands/file_sums.h"
#include "texts/catalog.h"

namespace tw::commands::json
{
namespace
{

using namespace tw;

json name(const commands::Name& n)
{
    return object({ { "text", n.text }, { "hex", commands::hexOf(n.bytes) } });
}

json pathJson(const std::string& path)
{
    return name(commands::pathName(path));
}

json textField(const cg15::Text21& field)
{
    return name(commands::latin1Name(cg15::textOf(field)));
}

std::string hexBytes(const std::vector<uint8_t>& bytes)
{
    return commands::hexOf(std::string(bytes.begin(), bytes.end()));
}

// The line of an error told with `words`: `line` ends with their line, after
// the program's name; the same line with their English words.
std::string lineInEnglish(const std::string& line, const ErrorWords& words)
{
    const std::string told = shownText(words.line());
    if (!words.english || line.size() < told.size() || line.compare(line.size() - told.size(), told.size(), told) != 0)
        return line;
    return line.substr(0, line.size() - told.size()) + shownText(words.english->line());
}

json writtenFiles(const commands::Result& result)
{
    json files = json::array();
    for (const commands::WrittenFile& f : result.written) {
        json entry = object({ { "role", commands::keyOf(f.role) }, { "name", name(f.name) } });
        if (f.role == commands::FileRole::StyleBackup)
            entry["slot"] = f.slot;
        if (f.sameButCaseAs > 0)
            entry["sameButCaseAs"] = f.sameButCaseAs;
        files.push_back(entry);
    }
    return files;
}

json extractedFiles(const commands::ExtractResult& result)
{
    json written = json::array();
    for (const commands::ExtractedFile& f : result.written) {
        json entry = object({ { "slot", f.slot }, { "styleName", name(f.styleName) }, { "bodyCrc32", f.bodyCrc32 },
            { "name", name(f.name) } });
        if (f.sameButCaseAs > 0)
            entry["sameButCaseAs"] = f.sameButCaseAs;
        written.push_back(entry);
    }
    return written;
}

} // namespace

json object(std::initializer_list<Member> members)
{
    json out = json::object();
    for (const Member& m : members)
        out[m.key] = m.value;
    return out;
}

json document(const std::string& command, const json& body)
{
    json out = object({ { "schemaVersion", schemaVersion }, { "command", command } });
    out.update(body);
    return out;
}

json cg15Info(const commands::Cg15File& file, const std::string& sha256,
    const std::array<std::string, cg15::slotCount>& bodyCrc32s)
{
    const cg15::Contents& c = file.contents;
    json slots = json::array();
    for (size_t i = 0; i < size_t(cg15::slotCount); ++i)
        slots.push_back(object({ { "slot", i + 1 }, { "styleName", textField(c.styleName[i]) },
            { "stored", c.nameStored[i] }, { "stringId", c.stringId[i] },
            { "bodyCrc32", bodyCrc32s[i].empty() ? json(nullptr) : json(bodyCrc32s[i]) } }));
    return object({ { "type", "cg15" }, { "file", pathJson(file.path) }, { "sha256", sha256 },
        { "firmwareName", textField(c.firmwareName) }, { "styleTableOffset", c.offsets.styleTableOffset },
        { "nameTableOffset", c.offsets.nameTableOffset }, { "blankScreenOffset", c.offsets.blankScreenOffset },
        { "namesStored", c.namesStored }, { "layoutOk", file.layoutOk }, { "slots", slots } });
}

json styleInfo(const std::string& path, const spcolour::Style& style, const std::string& sha256)
{
    return object({ { "type", "spcolour" }, { "file", pathJson(path) }, { "sha256", sha256 },
        { "styleName", name(commands::latin1Name(style.name)) }, { "bodyCrc32", commands::bodyCrc32(style.body()) } });
}

json info(const commands::InfoReport& report)
{
    json files = json::array();
    for (const commands::FileInfo& f : report.files)
        files.push_back(f.cg15 ? cg15Info(*f.cg15, f.sha256, f.bodyCrc32s) : styleInfo(f.path, f.style, f.sha256));
    return document("info", object({ { "files", files } }));
}

json plan(const std::string& cg15, const commands::PlanResult& plan)
{
    json edits = json::array();
    for (const commands::PlannedEdit& p : plan.edits)
        edits.push_back(object(
            { { "offset", p.edit.offset }, { "length", p.edit.bytes.size() }, { "kind", patch::keyOf(p.edit.kind) },
                { "slot", p.edit.slot }, { "old", hexBytes(p.old) }, { "new", hexBytes(p.edit.bytes) } }));
    json already = json::array();
    for (size_t i = 0; i < plan.alreadyThere.size(); ++i) {
        if (plan.alreadyThere[i])
            already.push_back(i + 1);
    }
    return document("plan",
        object({ { "action", "patch" }, { "file", pathJson(cg15) }, { "edits", edits }, { "alreadyThere", already } }));
}

json restorePlan(const std::string& cg15, const commands::RestorePlan& plan)
{
    const words::PlainEnglish english;
    json changes = json::array();
    for (const commands::ByteChange& c : plan.changes)
        changes.push_back(object({ { "offset", c.offset }, { "length", c.length }, { "now", hexBytes(c.now) },
            { "restored", hexBytes(c.restored) } }));
    json body = object({ { "action", "restore" }, { "file", pathJson(cg15) }, { "backup", name(plan.backup) },
        { "sizeNow", plan.sizeNow }, { "sizeRestored", plan.sizeRestored }, { "changes", changes } });
    if (plan.refusal)
        body["refusal"] = words::tr(*plan.refusal);
    if (plan.changesLeftOut > 0)
        body["changesLeftOut"] = plan.changesLeftOut;
    return document("plan", body);
}

json outcome(const std::string& cg15, const commands::Result& result)
{
    const words::PlainEnglish english;
    return object({ { "file", pathJson(cg15) }, { "outcome", commands::keyOf(result.outcome) },
        { "message", commands::messageOf(result.outcome) }, { "edits", result.edits.size() },
        { "written", writtenFiles(result) } });
}

json extracted(const std::string& cg15, const commands::ExtractResult& result)
{
    json sameName = json::array();
    for (const commands::SameName& s : result.sameName)
        sameName.push_back(object({ { "slot", s.slot }, { "keptSlot", s.keptSlot } }));
    return document("extract",
        object({ { "file", pathJson(cg15) }, { "written", extractedFiles(result) }, { "sameName", sameName } }));
}

json verdict(const commands::Verdict& v)
{
    json slots = json::array();
    for (const commands::SlotVerdict& s : v.slots) {
        json matches = json::array();
        for (const commands::Name& m : s.matches)
            matches.push_back(name(m));
        slots.push_back(object({ { "slot", s.slot }, { "changed", s.changed() },
            { "styleBody",
                object({ { "changed", s.bodyChanged }, { "oldCrc32", s.oldBodyCrc32 }, { "newCrc32", s.newBodyCrc32 },
                    { "matches", matches } }) },
            { "styleTail",
                object(
                    { { "changed", s.tailChanged }, { "old", hexBytes(s.oldTail) }, { "new", hexBytes(s.newTail) } }) },
            { "styleName",
                object({ { "changed", s.nameChanged }, { "old", name(s.oldName) }, { "new", name(s.newName) } }) } }));
    }
    json runs = json::array();
    for (const tw::patch::Run& r : v.outsideRuns)
        runs.push_back(object({ { "offset", r.offset }, { "length", r.length } }));
    return document("verify",
        object({ { "file", name(v.patched) }, { "against", name(v.original) }, { "clean", v.clean() },
            { "size", object({ { "patched", v.sizePatched }, { "original", v.sizeOriginal } }) }, { "slots", slots },
            { "multiFont",
                object({ { "changed", v.multiFontChanged }, { "oldCrc32", v.oldMultiFontCrc32 },
                    { "newCrc32", v.newMultiFontCrc32 } }) },
            { "blankScreen",
                object({ { "changed", v.blankScreenChanged }, { "old", hexBytes(v.oldBlankScreen) },
                    { "new", hexBytes(v.newBlankScreen) } }) },
            { "outside",
                object({ { "bytes", v.outsideBytes }, { "runCount", v.outsideRunCount }, { "runs", runs } }) } }));
}

json verdictSentences(const commands::text::VerdictSentences& sentences)
{
    json lines = json::array();
    for (const commands::text::VerdictLine& l : sentences.lines) {
        json runs = json::array();
        for (const commands::text::VerdictRun& r : l.runs)
            runs.push_back(object({ { "offset", r.offset }, { "words", r.text } }));
        lines.push_back(object({ { "kind", l.kind }, { "slot", l.slot },
            { "changed", l.changed ? json(*l.changed) : json(nullptr) }, { "words", l.text }, { "runs", runs } }));
    }
    return object({ { "summary", sentences.summary }, { "brief", sentences.brief }, { "lines", lines } });
}

json error(const std::string& command, int status, const std::string& line, const commands::ErrorWords* words,
    const json& written)
{
    // Texts as the line on standard error shows them, in English; the file's
    // exact bytes are in its "hex".
    const ErrorWords* english = words ? &words->inEnglish() : nullptr;
    json detail = object({ { "line", shownText(words ? lineInEnglish(line, *words) : line) } });
    detail["file"] = english ? name(english->file) : json(nullptr);
    detail["happened"] = english ? json(shownText(english->happened)) : json(nullptr);
    detail["cause"] = english && !english->cause.empty() ? json(shownText(english->cause)) : json(nullptr);
    detail["message"] = english ? json(shownText(english->window.whole(), Lines::Several)) : json(nullptr);
    json out = object({ { "schemaVersion", schemaVersion },
        { "command", command.empty() ? json(nullptr) : json(command) }, { "status", status }, { "error", detail } });
    if (written.is_object())
        out.update(written);
    return out;
}

json whatWasWritten(const commands::Result& result)
{
    const words::PlainEnglish english;
    return object({ { "outcome", commands::keyOf(result.outcome) }, { "message", commands::messageOf(result.outcome) },
        { "written", writtenFiles(result) } });
}

json placedFiles(const std::string& cg15, const commands::Result& result)
{
    return object({ { "file", pathJson(cg15) }, { "written", writtenFiles(result) } });
}

json placedFiles(const std::string& cg15, const commands::ExtractResult& result)
{
    return object({ { "file", pathJson(cg15) }, { "written", extractedFiles(result) } });
}

json reportLost(const std::string& command, int status, const std::string& line, int errorNumber, const json& placed)
{
    const words::PlainEnglish english;
    json out = object({ { "schemaVersion", schemaVersion }, { "command", command }, { "status", status },
        { "reportLost", object({ { "line", shownText(line) }, { "cause", commands::systemText(errorNumber) } }) } });
    out.update(placed);
    return out;
}

} // namespace tw::commands::json
