#include "commands/report_text.h"

#include "commands/command_errors.h"
#include "commands/file_sums.h"
#include "commands/number_text.h"
#include "commands/offered_files.h"
#include "texts/catalog.h"

namespace tw::commands::text
{
namespace
{

using namespace tw;
using commands::latin1Name;
using words::fill;
using words::tr;
using words::trn;

// A report's label in its left column, `width` characters wide with its
// spaces: "firmware name  ".
std::string label(const std::string& text, size_t width = 15);

// `text` (UTF-8) followed by spaces up to `width` characters.
std::string padded(const std::string& text, size_t width)
{
    size_t characters = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) // not a continuation byte
            ++characters;
    }
    return text + std::string(characters < width ? width - characters : 1, ' ');
}

std::string shownName(const cg15::Text21& field)
{
    return latin1Name(cg15::textOf(field)).text;
}

std::string hexBytes(const std::vector<uint8_t>& bytes)
{
    std::string out;
    const size_t count = bytes.size() <= 16 ? bytes.size() : 8;
    for (size_t i = 0; i < count; ++i)
        out += cg15::hex(bytes[i], 2);
    if (count < bytes.size())
        // TRANSLATORS: the length of bytes shown cut short ("1A2B3C4D... (252 bytes)"); English keeps one form.
        out += "... (" + fill(trn("%s bytes", "%s bytes", bytes.size()), { std::to_string(bytes.size()) }) + ")";
    return out;
}

std::string label(const std::string& text, size_t width)
{
    return padded(text, width);
}

// A style name reads better as text than as its 21 bytes.
std::string preview(const patch::Edit& e, const std::vector<uint8_t>& bytes)
{
    if (e.kind != patch::EditKind::StyleName)
        return hexBytes(bytes);
    const std::string text(bytes.begin(), bytes.end());
    return "\"" + latin1Name(text.substr(0, text.find('\0'))).text + "\"";
}

std::string whatOf(const patch::Edit& e)
{
    // TRANSLATORS: %1$s is a slot's number, %2$s a part of its style ("style body").
    return e.slot > 0 ? fill(tr("slot %1$s %2$s"), { std::to_string(e.slot), patch::describe(e.kind) })
                      : patch::describe(e.kind);
}

} // namespace

std::string cg15Info(const commands::Cg15File& file, const std::string& sha256,
    const std::array<std::string, cg15::slotCount>& bodyCrc32s)
{
    const cg15::Contents& c = file.contents;
    const auto offset = [](int32_t v) { return offsetText(v) + " (" + std::to_string(v) + ")"; };
    // TRANSLATORS: the info report's labels and column headings, each padded to its column.
    std::string out = label(tr("report label", "CG15 file")) + commands::pathName(file.path).text + "\n"
        + label(tr("report label", "SHA-256")) + sha256 + "\n" + label(tr("report label", "firmware name"))
        + shownName(c.firmwareName) + "\n" + label(tr("report label", "style table"))
        + offset(c.offsets.styleTableOffset) + "\n" + label(tr("report label", "name table"))
        + offset(c.offsets.nameTableOffset) + "\n" + label(tr("report label", "blank screen"))
        + offset(c.offsets.blankScreenOffset) + "\n";
    if (!file.layoutOk)
        out += label(tr("report label", "layout")) + tr("tables overlap or lie past the end: it cannot be patched")
            + "\n";
    out += "\n" + label(tr("column heading", "slot"), 6) + label(tr("column heading", "style name"), 23)
        + label(tr("column heading", "name"), 9) + label(tr("column heading", "string ID"), 11)
        + tr("column heading", "body CRC-32") + "\n";
    for (size_t i = 0; i < size_t(cg15::slotCount); ++i) {
        out += padded(std::to_string(i + 1), 6) + padded(shownName(c.styleName[i]), 23)
            + padded(c.nameStored[i] ? tr("a style name", "stored") : tr("a style name", "default"), 9)
            + padded(c.stringId[i], 11) + (bodyCrc32s[i].empty() ? tr("- (past the end)") : bodyCrc32s[i]) + "\n";
    }
    return out;
}

std::string styleInfo(const std::string& path, const spcolour::Style& style, const std::string& sha256)
{
    return label(tr("report label", "SpColour file")) + commands::pathName(path).text + "\n"
        + label(tr("report label", "SHA-256")) + sha256 + "\n" + label(tr("report label", "style name"))
        + latin1Name(style.name).text + "\n" + label(tr("report label", "body CRC-32"))
        + commands::bodyCrc32(style.body()) + "\n";
}

std::string info(const commands::InfoReport& report)
{
    std::string out;
    for (const commands::FileInfo& f : report.files)
        out += (out.empty() ? "" : "\n")
            + (f.cg15 ? cg15Info(*f.cg15, f.sha256, f.bodyCrc32s) : styleInfo(f.path, f.style, f.sha256));
    return out;
}

std::string plan(const commands::PlanResult& plan)
{
    std::string out = label(tr("column heading", "offset"), 12) + label(tr("column heading", "length"), 8)
        + label(tr("column heading", "what"), 20) + tr("column heading", "old -> new") + "\n";
    for (const commands::PlannedEdit& planned : plan.edits) {
        const patch::Edit& e = planned.edit;
        out += padded(offsetText(e.offset), 12) + padded(std::to_string(e.bytes.size()), 8) + padded(whatOf(e), 20)
            + preview(e, planned.old) + " -> " + preview(e, e.bytes) + "\n";
    }
    for (size_t i = 0; i < plan.alreadyThere.size(); ++i) {
        if (plan.alreadyThere[i])
            // TRANSLATORS: %s is a slot's number.
            out += fill(tr("slot %s already holds exactly this style: the patch changes nothing there"),
                       { std::to_string(i + 1) })
                + "\n";
    }
    return out;
}

std::string restorePlan(const commands::RestorePlan& plan)
{
    std::string out = label(tr("report label", "restore from")) + plan.backup.text + "\n";
    if (plan.sizeNow != plan.sizeRestored)
        out += label(tr("report label", "size"))
            // TRANSLATORS: %1$s is the file's length now, %2$s its length once restored; English keeps one form.
            + fill(trn("%1$s -> %2$s bytes", "%1$s -> %2$s bytes", uint64_t(plan.sizeRestored)),
                { std::to_string(plan.sizeNow), std::to_string(plan.sizeRestored) })
            + "\n";
    if (plan.refusal)
        // TRANSLATORS: %s is the window's text of the refusal, on one line.
        out += fill(tr("restore refuses this backup: %s"), { commands::oneLine(words::tr(*plan.refusal)) }) + "\n";
    if (plan.changes.empty()) {
        if (plan.sizeNow == plan.sizeRestored)
            out += tr("the file already holds the bytes of its backup: a restore changes nothing") + std::string("\n");
        return out;
    }
    out += "\n" + label(tr("column heading", "offset"), 12) + label(tr("column heading", "length"), 8)
        + tr("column heading", "now -> restored") + "\n";
    for (const commands::ByteChange& c : plan.changes)
        out += padded(offsetText(c.offset), 12) + padded(std::to_string(c.length), 8) + hexBytes(c.now) + " -> "
            + hexBytes(c.restored) + (int64_t(c.now.size()) < c.length ? " ..." : "") + "\n";
    if (plan.changesLeftOut > 0)
        // TRANSLATORS: %s is a count of runs of bytes left out of the list; English keeps one form.
        out += fill(trn("... and %s more runs", "... and %s more runs", uint64_t(plan.changesLeftOut)),
                   { std::to_string(plan.changesLeftOut) })
            + "\n";
    return out;
}

// Why a style's file is numbered: its name differs from that of `slot`, an
// earlier one, in case alone. Empty for none.
std::string caseNumbered(int slot)
{
    if (slot == 0)
        return {};
    // TRANSLATORS: %s is a slot's number; the text follows a file's description, its "; " first.
    return fill(tr("; numbered: its name differs from slot %s's in case alone"), { std::to_string(slot) });
}

std::string written(const commands::Result& result)
{
    std::string out;
    for (const commands::WrittenFile& f : result.written) {
        switch (f.role) {
        case commands::FileRole::Cg15Backup:
            out += label(tr("report label", "backup")) + f.name.text + "\n";
            break;
        case commands::FileRole::StyleBackup:
            out += label(tr("report label", "style backup")) + f.name.text
                + "  "
                // TRANSLATORS: %1$s is a slot's number, %2$s empty or why the file is numbered.
                + fill(tr("(slot %1$s%2$s)"), { std::to_string(f.slot), caseNumbered(f.sameButCaseAs) }) + "\n";
            break;
        case commands::FileRole::Patched:
            // TRANSLATORS: %s is the count of the patch's edits; English keeps one form.
            out += label(tr("report label", "patched")) + f.name.text
                + "  "
                // TRANSLATORS: %s is the count of the patch's edits; English keeps one form.
                + fill(trn("(%s edits)", "(%s edits)", result.edits.size()), { std::to_string(result.edits.size()) })
                + "\n";
            break;
        case commands::FileRole::Temp:
            out += label(tr("report label", "kept patch")) + f.name.text + "\n";
            break;
        case commands::FileRole::Script:
            out += label(tr("report label", "written")) + f.name.text + "\n";
            break;
        case commands::FileRole::Restored:
            out += label(tr("report label", "restored")) + f.name.text + "\n";
            break;
        }
    }
    return out;
}

namespace
{

// "a.sch, b.sch".
std::string listed(const std::vector<std::string>& names)
{
    std::string out;
    for (const std::string& n : names)
        // TRANSLATORS: the mark between two names of a list ("a.sch, b.sch").
        out += (out.empty() ? "" : tr("list separator", ", ")) + n;
    return out;
}

std::string wereWritten(const std::vector<std::string>& names)
{
    // TRANSLATORS: %s is a list of file names.
    return fill(trn("%s was written", "%s were written", names.size()), { listed(names) });
}

} // namespace

std::string placed(const commands::Result& result)
{
    // The file the command is about (the CG15 file, the script) leads; the
    // backups beside it follow in the order they were written.
    std::string lead;
    std::vector<std::string> besides;
    std::vector<std::string> scripts; // a script, and its undo where one was asked for
    for (const commands::WrittenFile& f : result.written) {
        switch (f.role) {
        case commands::FileRole::Patched:
            // TRANSLATORS: %s is the CG15 file's name.
            lead = fill(tr("%s was patched"), { f.name.text });
            break;
        case commands::FileRole::Restored:
            lead = result.restoredFrom
                // TRANSLATORS: %1$s is the CG15 file's name, %2$s its backup's.
                ? fill(tr("%1$s was restored from %2$s"), { f.name.text, result.restoredFrom->text })
                // TRANSLATORS: %s is the CG15 file's name.
                : fill(tr("%s was restored"), { f.name.text });
            break;
        case commands::FileRole::Script:
            scripts.push_back(f.name.text);
            lead = wereWritten(scripts);
            break;
        case commands::FileRole::Cg15Backup:
        case commands::FileRole::StyleBackup:
        case commands::FileRole::Temp:
            besides.push_back(f.name.text);
            break;
        }
    }
    if (result.written.empty())
        return {};
    if (lead.empty())
        return wereWritten(besides);
    // TRANSLATORS: %1$s tells the command's own file ("fw.smg was patched"), %2$s lists the backups beside it.
    return besides.empty() ? lead : fill(tr("%1$s (%2$s written)"), { lead, listed(besides) });
}

std::string placed(const commands::ExtractResult& result)
{
    if (result.written.empty())
        return {};
    std::vector<std::string> names;
    for (const commands::ExtractedFile& f : result.written)
        names.push_back(f.name.text);
    return wereWritten(names);
}

std::string reportLost(const std::string& placed, int errorNumber)
{
    // TRANSLATORS: %1$s tells the files placed ("fw.smg was patched"), %2$s the system's reason.
    return fill(tr("%1$s; the report could not be written: %2$s"), { placed, commands::systemText(errorNumber) });
}

std::string keptAsTemp(const std::string& cg15, const tw::commands::Result& result)
{
    // TRANSLATORS: %1$s is the CG15 file's name, %2$s the kept file's.
    return fill(tr("%1$s: could not be replaced; the patched file is kept as %2$s"),
        { commands::pathName(cg15).text, result.written.back().name.text });
}

} // namespace tw::commands::text

namespace tw::commands::text
{
namespace
{

std::string quoted(const commands::Name& name)
{
    return "\"" + name.text + "\"";
}

// "changed    A -> B", "unchanged  B": the verdict's column of changes.
std::string change(bool changed, const std::string& before, const std::string& after)
{
    return changed ? label(tr("verdict column", "changed"), 11) + before + " -> " + after
                   : label(tr("verdict column", "unchanged"), 11) + after;
}

std::string allHex(const std::vector<uint8_t>& bytes)
{
    return commands::hexOf(std::string(bytes.begin(), bytes.end()));
}

} // namespace

std::string extracted(const commands::ExtractResult& result)
{
    std::string out;
    for (const commands::ExtractedFile& f : result.written)
        out += label(tr("report label", "written")) + f.name.text
            + "  "
            // TRANSLATORS: %1$s is a slot's number, %2$s a CRC-32, %3$s empty or why the file is numbered.
            + fill(tr("(slot %1$s, body CRC-32 %2$s%3$s)"),
                { std::to_string(f.slot), f.bodyCrc32, caseNumbered(f.sameButCaseAs) })
            + "\n";
    for (const commands::SameName& s : result.sameName)
        // TRANSLATORS: %s is a slot's number.
        out += label(fill(tr("slot %s"), { std::to_string(s.slot) }))
            // TRANSLATORS: %s is the slot's number whose file is written.
            + fill(tr("its name is taken by slot %1$s, whose file is written"), { std::to_string(s.keptSlot) }) + "\n";
    return out;
}

std::string verdict(const commands::Verdict& v)
{
    std::string out = label(tr("report label", "patched")) + v.patched.text + "\n"
        + label(tr("report label", "against")) + v.original.text + "\n";
    out += label(tr("report label", "size"))
        + (v.sizesDiffer()
                // TRANSLATORS: %1$s is the original's length, %2$s the patched file's; English keeps one form.
                ? fill(trn("%1$s -> %2$s bytes: the length changed", "%1$s -> %2$s bytes: the length changed",
                           uint64_t(v.sizePatched)),
                    { std::to_string(v.sizeOriginal), std::to_string(v.sizePatched) })
                // TRANSLATORS: %s is the patched file's length; English keeps one form.
                : fill(trn("%s bytes, as the original", "%s bytes, as the original", uint64_t(v.sizePatched)),
                    { std::to_string(v.sizePatched) }))
        + "\n";
    out += "\n";
    for (const commands::SlotVerdict& s : v.slots) {
        const std::string slot = padded(fill(tr("slot %s"), { std::to_string(s.slot) }), 8);
        if (!s.changed()) {
            out += slot
                + label(tr("verdict column", "unchanged"), 11)
                // TRANSLATORS: %s is a style body's CRC-32.
                + fill(tr("body CRC-32 %s"), { s.newBodyCrc32 }) + "\n";
            continue;
        }
        std::string matches;
        for (const commands::Name& m : s.matches)
            // TRANSLATORS: "  matches A.sch, B.sch": the files whose style the slot now holds.
            matches += (matches.empty() ? tr("  matches ") : tr("list separator", ", ")) + m.text;
        out += slot + padded(tr("report label", "style body"), 13);
        out += change(
                   // TRANSLATORS: %s is a CRC-32.
                   s.bodyChanged, fill(tr("CRC-32 %s"), { s.oldBodyCrc32 }), fill(tr("CRC-32 %s"), { s.newBodyCrc32 }))
            + matches + "\n";
        out += padded("", 8) + padded(tr("report label", "style tail"), 13)
            + change(s.tailChanged, allHex(s.oldTail), allHex(s.newTail)) + "\n";
        out += padded("", 8) + padded(tr("report label", "style name"), 13)
            + change(s.nameChanged, quoted(s.oldName), quoted(s.newName)) + "\n";
    }
    out += padded(tr("report label", "MultiFont"), 21)
        + change(v.multiFontChanged, fill(tr("CRC-32 %s"), { v.oldMultiFontCrc32 }),
            fill(tr("CRC-32 %s"), { v.newMultiFontCrc32 }))
        + "\n";
    out += padded(tr("report label", "Blank Screen"), 21)
        + change(v.blankScreenChanged, allHex(v.oldBlankScreen), allHex(v.newBlankScreen)) + "\n";
    const std::string indent(15, ' ');
    if (v.outsideBytes == 0) {
        out += label(tr("report label", "outside")) + tr("no byte differs outside the regions a patch may change")
            + std::string("\n");
    } else {
        out += label(tr("report label", "outside")) + v.fault() + "\n" + indent
            + label(tr("column heading", "offset"), 12) + tr("column heading", "length") + "\n";
        for (const tw::patch::Run& r : v.outsideRuns)
            out += indent + padded(offsetText(r.offset), 12) + std::to_string(r.length) + "\n";
        if (int64_t(v.outsideRuns.size()) < v.outsideRunCount) {
            const int64_t more = v.outsideRunCount - int64_t(v.outsideRuns.size());
            // TRANSLATORS: %s is a count of runs left out of the list; English keeps one form.
            out += indent + fill(trn("... and %s more", "... and %s more", uint64_t(more)), { std::to_string(more) })
                + "\n";
        }
    }
    return out;
}

} // namespace tw::commands::text

namespace tw::commands::text
{
namespace
{

// "0x1A2B (6,699)": where a byte lies, in both bases.
std::string offsetWords(int64_t offset)
{
    return "0x" + cg15::hex(uint64_t(offset), 1) + " (" + grouped(offset) + ")";
}

std::string quotedOrNone(const commands::Name& name)
{
    return name.text.empty() ? tr("(none stored)") : "\"" + name.text + "\"";
}

// "name \"A\" → \"B\"", or "name unchanged": `changedPattern` holds the
// part's name with "%1$s" for what it was and "%2$s" for what it is.
std::string partWords(bool changed, const char* changedPattern, const char* unchanged, const std::string& before,
    const std::string& after)
{
    return changed ? fill(changedPattern, { before, after }) : std::string(unchanged);
}

std::string slotWords(const commands::SlotVerdict& s)
{
    const std::string number = std::to_string(s.slot);
    if (!s.changed())
        // TRANSLATORS: %s is a slot's number.
        return fill(tr("Slot %s: unchanged."), { number });
    std::string matches;
    for (const commands::Name& m : s.matches)
        matches += (matches.empty() ? "" : tr("list separator", ", ")) + commands::lastPartOf(m.text);
    std::string body = partWords(
        // TRANSLATORS: %1$s is the old style body's CRC-32, %2$s the new one's; the arrow stays.
        s.bodyChanged, tr("body CRC32 %1$s \xE2\x86\x92 %2$s"), tr("body unchanged"), s.oldBodyCrc32, s.newBodyCrc32);
    if (s.bodyChanged && !matches.empty())
        // TRANSLATORS: %1$s tells the body's change, %2$s lists the files whose style it is.
        body = fill(tr("%1$s (the style of %2$s)"), { body, matches });
    // TRANSLATORS: %1$s is the name as it was ("\"Moto\"" or "(none stored)"), %2$s as it is; the arrow stays.
    const std::string name = partWords(s.nameChanged, tr("name %1$s \xE2\x86\x92 %2$s"), tr("name unchanged"),
        quotedOrNone(s.oldName), quotedOrNone(s.newName));
    const std::string tail = partWords(
        // TRANSLATORS: %1$s and %2$s are the style tail's bytes as they were and as they are; the arrow stays.
        s.tailChanged, tr("tail %1$s \xE2\x86\x92 %2$s"), tr("tail unchanged"), allHex(s.oldTail), allHex(s.newTail));
    // TRANSLATORS: %1$s is a slot's number, then what changed in its name, body and tail.
    return fill(tr("Slot %1$s: changed - %2$s; %3$s; %4$s."), { number, name, body, tail });
}

// An option area's line: `changedPattern` with what the area held and
// holds, or `unchanged`.
VerdictLine areaLine(const char* kind, bool changed, const char* changedPattern, const char* unchanged,
    const std::string& before, const std::string& after)
{
    return { kind, 0, changed, changed ? fill(changedPattern, { before, after }) : std::string(unchanged), {} };
}

VerdictLine outsideLine(const commands::Verdict& v)
{
    VerdictLine line { "outside", 0, std::nullopt, {}, {} };
    if (v.outsideBytes == 0) {
        line.text = tr("Outside the patch regions: no byte differs.");
        return line;
    }
    const auto shown = int64_t(v.outsideRuns.size());
    const std::string bytes
        // TRANSLATORS: a count of bytes that differ, in "Outside the patch regions: 3 bytes differ, in 2 runs:".
        = counted(v.outsideBytes, trn("%s byte differs", "%s bytes differ", uint64_t(v.outsideBytes)));
    const std::string runs = counted(v.outsideRunCount, trn("%s run", "%s runs", uint64_t(v.outsideRunCount)));
    line.text = shown < v.outsideRunCount
        // TRANSLATORS: %1$s counts the bytes ("3 bytes differ"), %2$s the runs ("9 runs"), %3$s the runs listed.
        ? fill(trn("Outside the patch regions: %1$s, in %2$s, the first %3$s of them:",
                   "Outside the patch regions: %1$s, in %2$s, the first %3$s of them:", uint64_t(shown)),
            { bytes, runs, std::to_string(shown) })
        // TRANSLATORS: %1$s counts the bytes ("3 bytes differ"), %2$s the runs ("2 runs").
        : fill(tr("Outside the patch regions: %1$s, in %2$s:"), { bytes, runs });
    for (const tw::patch::Run& r : v.outsideRuns)
        line.runs.push_back({ r.offset,
            // TRANSLATORS: %1$s is where a run lies ("0x1A2B (6,699)"), %2$s its length ("3 bytes").
            fill(tr("at %1$s, %2$s"), { offsetWords(r.offset), byteCountText(r.length, ByteForm::Grouped) }) });
    return line;
}

} // namespace

std::string roleWords(commands::FileRole role, int slot, const std::string& styleName, int sameButCaseAs)
{
    switch (role) {
    case commands::FileRole::Patched:
        return tr("the patched firmware");
    case commands::FileRole::Temp:
        return tr("the patched firmware, in a .tmp file: rename it to the firmware's name before flashing");
    case commands::FileRole::Script:
        return tr("the FPA script");
    case commands::FileRole::Cg15Backup:
        return tr("backup of the original firmware");
    case commands::FileRole::StyleBackup:
        return fill(
            // TRANSLATORS: %1$s is a slot's number, %2$s the style's name, %3$s empty or why the file is numbered.
            tr("old style of slot %1$s, %2$s%3$s"), { std::to_string(slot), styleName, caseNumbered(sameButCaseAs) });
    case commands::FileRole::Restored:
        break;
    }
    return commands::keyOf(role);
}

VerdictSentences verdictSentences(const commands::Verdict& v)
{
    VerdictSentences out;
    out.summary = v.clean() ? tr("Clean: the files differ only where a patch may change them.")
                            // TRANSLATORS: %s tells what differs outside the regions a patch may change.
                            : fill(tr("Not clean: %s."), { v.fault() });
    int64_t changedSlots = 0;
    for (const commands::SlotVerdict& s : v.slots) {
        changedSlots += s.changed() ? 1 : 0;
        out.lines.push_back({ "slot", s.slot, s.changed(), slotWords(s), {} });
    }
    // TRANSLATORS: a count of changed slots, in "clean, 1 slot changed".
    const std::string slots = counted(changedSlots, trn("%s slot changed", "%s slots changed", uint64_t(changedSlots)));
    // TRANSLATORS: %s counts the changed slots ("1 slot changed").
    const char* brief = v.clean() ? tr("clean, %s")
                                  // TRANSLATORS: %s counts the changed slots ("1 slot changed").
                                  : tr("not clean, %s");
    out.brief = fill(brief, { slots });
    out.lines.push_back(
        // TRANSLATORS: %1$s is the MultiFont area's CRC-32 as it was, %2$s as it is; the arrow stays.
        areaLine("multiFont", v.multiFontChanged, tr("MultiFont area: changed - CRC32 %1$s \xE2\x86\x92 %2$s."),
            tr("MultiFont area: unchanged."), v.oldMultiFontCrc32, v.newMultiFontCrc32));
    out.lines.push_back(
        // TRANSLATORS: %1$s is the Blank Screen byte as it was, %2$s as it is; the arrow stays.
        areaLine("blankScreen", v.blankScreenChanged, tr("Blank Screen area: changed - %1$s \xE2\x86\x92 %2$s."),
            tr("Blank Screen area: unchanged."), allHex(v.oldBlankScreen), allHex(v.newBlankScreen)));
    out.lines.push_back(outsideLine(v));
    if (v.sizesDiffer())
        out.lines.push_back({ "length", 0, std::nullopt,
            // TRANSLATORS: %1$s is the patched file's length ("4,096 bytes"), %2$s the original's.
            fill(tr("Length: %1$s, the original %2$s."),
                { byteCountText(v.sizePatched, ByteForm::Length), byteCountText(v.sizeOriginal, ByteForm::Length) }),
            {} });
    return out;
}

namespace
{

// "2", "1 and 3", "1, 3 and 6": the numbers of slots, as a sentence lists them.
std::string slotNumbers(const std::vector<int>& slots)
{
    std::string out;
    for (size_t i = 0; i < slots.size(); ++i) {
        out += (i == 0 ? ""
                       // TRANSLATORS: the mark before the last number of a list ("1, 3 and 6").
                       : i + 1 == slots.size() ? tr("list's last separator", " and ")
                                               : tr("list separator", ", "))
            + std::to_string(slots[i]);
    }
    return out;
}

} // namespace

std::string stillLoaded(const commands::Session& session)
{
    std::vector<int> slots;
    for (int k = 1; k <= commands::Session::slotCount; ++k) {
        if (session.slotLoaded(k))
            slots.push_back(k);
    }
    if (session.cg15Loaded()) {
        const std::string cg15 = commands::lastPartOf(commands::pathName(session.cg15FileName()).text);
        if (slots.empty())
            // TRANSLATORS: %s is the CG15 file's name.
            return fill(tr("%s stays loaded as the CG15 file."), { cg15 });
        // TRANSLATORS: %1$s is the CG15 file's name, %2$s the slots' numbers ("1, 3 and 6").
        return fill(trn("%1$s stays loaded as the CG15 file, with slot %2$s.",
                        "%1$s stays loaded as the CG15 file, with slots %2$s.", slots.size()),
            { cg15, slotNumbers(slots) });
    }
    if (slots.empty())
        return tr("Nothing is loaded.");
    // TRANSLATORS: %s is the slots' numbers ("1, 3 and 6").
    return fill(trn("Slot %s stays loaded; no CG15 file is.", "Slots %s stay loaded; no CG15 file is.", slots.size()),
        { slotNumbers(slots) });
}

std::string refusedLoad(
    const std::string& name, int64_t size, int slot, const commands::Failure& failure, const commands::Session& session)
{
    if (size != 0 && failure.reason<CommandReason>() == CommandReason::Cg15TooShort)
        // TRANSLATORS: %1$s is the file's name, %2$s its length ("304 bytes").
        return fill(tr("%1$s is not a CG15 file: it has no DRM marker (it is %2$s long, too short to hold one)."),
                   { name, byteCountText(failure.values().at, ByteForm::Length) })
            + " " + stillLoaded(session);
    const commands::ErrorWords why = commands::describe(failure);
    const std::string reason
        = size == 0 ? tr("the file is empty (0 bytes)") : why.happened + (why.cause.empty() ? "" : ": " + why.cause);
    const std::string refused = slot == 0
        // TRANSLATORS: %1$s is the file's name, %2$s why it did not load.
        ? fill(tr("Could not load %1$s as the CG15 file: %2$s."), { name, reason })
        // TRANSLATORS: %1$s is the file's name, %2$s a slot's number, %3$s why it did not load.
        : fill(tr("Could not load %1$s into slot %2$s: %3$s."), { name, std::to_string(slot), reason });
    return refused + " " + stillLoaded(session);
}

std::string failedCheck(const std::string& name, int slot, const commands::Session& session)
{
    if (slot == 0)
        // TRANSLATORS: %s is the file's name.
        return fill(tr("%s is not a CG15 file: it has no DRM marker."), { name }) + " " + stillLoaded(session);
    // TRANSLATORS: %1$s is the file's name, %2$s a slot's number; SCH is the file's own three letters.
    return fill(tr("%1$s is not a SpColour file: it has no \"SCH\" signature; slot %2$s is empty now."),
               { name, std::to_string(slot) })
        + " " + stillLoaded(session);
}

} // namespace tw::commands::text
