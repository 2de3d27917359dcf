#include "commands/report_text.h"

#include "commands/command_errors.h"
#include "commands/file_sums.h"
#include "commands/number_text.h"
#include "commands/offered_files.h"

#include <cstring>

namespace tw::commands::text
{
namespace
{

using namespace tw;
using commands::latin1Name;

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
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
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
    return e.slot > 0 ? "slot " + std::to_string(e.slot) + " " + patch::describe(e.kind) : patch::describe(e.kind);
}

} // namespace

std::string cg15Info(const commands::Cg15File& file, const std::string& sha256,
    const std::array<std::string, cg15::slotCount>& bodyCrc32s)
{
    const cg15::Contents& c = file.contents;
    const auto offset = [](int32_t v) { return offsetText(v) + " (" + std::to_string(v) + ")"; };
    std::string out = "CG15 file      " + commands::pathName(file.path).text + "\nSHA-256        " + sha256
        + "\nfirmware name  " + shownName(c.firmwareName) + "\nstyle table    " + offset(c.offsets.styleTableOffset)
        + "\nname table     " + offset(c.offsets.nameTableOffset) + "\nblank screen   "
        + offset(c.offsets.blankScreenOffset) + "\n";
    if (!file.layoutOk)
        out += "layout         tables overlap or lie past the end: it cannot be patched\n";
    out += "\nslot  style name             name     string ID  body CRC-32\n";
    for (size_t i = 0; i < size_t(cg15::slotCount); ++i) {
        out += padded(std::to_string(i + 1), 6) + padded(shownName(c.styleName[i]), 23)
            + padded(c.nameStored[i] ? "stored" : "default", 9) + padded(c.stringId[i], 11)
            + (bodyCrc32s[i].empty() ? "- (past the end)" : bodyCrc32s[i]) + "\n";
    }
    return out;
}

std::string styleInfo(const std::string& path, const spcolour::Style& style, const std::string& sha256)
{
    return "SpColour file  " + commands::pathName(path).text + "\nSHA-256        " + sha256 + "\nstyle name     "
        + latin1Name(style.name).text + "\nbody CRC-32    " + commands::bodyCrc32(style.body()) + "\n";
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
    std::string out = padded("offset", 12) + padded("length", 8) + padded("what", 20) + "old -> new\n";
    for (const commands::PlannedEdit& planned : plan.edits) {
        const patch::Edit& e = planned.edit;
        out += padded(offsetText(e.offset), 12) + padded(std::to_string(e.bytes.size()), 8) + padded(whatOf(e), 20)
            + preview(e, planned.old) + " -> " + preview(e, e.bytes) + "\n";
    }
    for (size_t i = 0; i < plan.alreadyThere.size(); ++i) {
        if (plan.alreadyThere[i])
            out += "slot " + std::to_string(i + 1)
                + " already holds exactly this style: the patch changes nothing "
                  "there\n";
    }
    return out;
}

std::string restorePlan(const commands::RestorePlan& plan)
{
    std::string out = "restore from   " + plan.backup.text + "\n";
    if (plan.sizeNow != plan.sizeRestored)
        out += "size           " + std::to_string(plan.sizeNow) + " -> " + std::to_string(plan.sizeRestored)
            + " bytes\n";
    if (*plan.refusal != '\0')
        out += "restore refuses this backup: " + commands::oneLine(plan.refusal) + "\n";
    if (plan.changes.empty()) {
        if (plan.sizeNow == plan.sizeRestored)
            out += "the file already holds the bytes of its backup: a restore changes nothing\n";
        return out;
    }
    out += "\n" + padded("offset", 12) + padded("length", 8) + "now -> restored\n";
    for (const commands::ByteChange& c : plan.changes)
        out += padded(offsetText(c.offset), 12) + padded(std::to_string(c.length), 8) + hexBytes(c.now) + " -> "
            + hexBytes(c.restored) + (int64_t(c.now.size()) < c.length ? " ..." : "") + "\n";
    if (plan.changesLeftOut > 0)
        out += "... and " + std::to_string(plan.changesLeftOut) + " more runs\n";
    return out;
}

// Why a style's file is numbered: its name differs from that of `slot`, an
// earlier one, in case alone. Empty for none.
std::string caseNumbered(int slot)
{
    if (slot == 0)
        return {};
    return "; numbered: its name differs from slot " + std::to_string(slot) + "'s in case alone";
}

std::string written(const commands::Result& result)
{
    std::string out;
    for (const commands::WrittenFile& f : result.written) {
        switch (f.role) {
        case commands::FileRole::Cg15Backup:
            out += "backup         " + f.name.text + "\n";
            break;
        case commands::FileRole::StyleBackup:
            out += "style backup   " + f.name.text + "  (slot " + std::to_string(f.slot) + caseNumbered(f.sameButCaseAs)
                + ")\n";
            break;
        case commands::FileRole::Patched:
            out += "patched        " + f.name.text + "  (" + std::to_string(result.edits.size()) + " edits)\n";
            break;
        case commands::FileRole::Temp:
            out += "kept patch     " + f.name.text + "\n";
            break;
        case commands::FileRole::Script:
            out += "written        " + f.name.text + "\n";
            break;
        case commands::FileRole::Restored:
            out += "restored       " + f.name.text + "\n";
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
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

std::string wereWritten(const std::vector<std::string>& names)
{
    return listed(names) + (names.size() == 1 ? " was written" : " were written");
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
            lead = f.name.text + " was patched";
            break;
        case commands::FileRole::Restored:
            lead = f.name.text + " was restored"
                + (result.restoredFrom ? " from " + result.restoredFrom->text : std::string());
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
    return lead + (besides.empty() ? "" : " (" + listed(besides) + " written)");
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
    return placed + "; the report could not be written: " + std::strerror(errorNumber);
}

std::string keptAsTemp(const std::string& cg15, const tw::commands::Result& result)
{
    return commands::pathName(cg15).text + ": could not be replaced; the patched file is kept as "
        + result.written.back().name.text;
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

std::string change(bool changed, const std::string& before, const std::string& after)
{
    return changed ? "changed    " + before + " -> " + after : "unchanged  " + after;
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
        out += "written        " + f.name.text + "  (slot " + std::to_string(f.slot) + ", body CRC-32 " + f.bodyCrc32
            + caseNumbered(f.sameButCaseAs) + ")\n";
    for (const commands::SameName& s : result.sameName)
        out += "slot " + std::to_string(s.slot) + "         its name is taken by slot " + std::to_string(s.keptSlot)
            + ", whose file is written\n";
    return out;
}

std::string verdict(const commands::Verdict& v)
{
    std::string out = "patched        " + v.patched.text + "\nagainst        " + v.original.text + "\n";
    out += v.sizesDiffer() ? "size           " + std::to_string(v.sizeOriginal) + " -> " + std::to_string(v.sizePatched)
            + " bytes: the length changed\n"
                           : "size           " + std::to_string(v.sizePatched) + " bytes, as the original\n";
    out += "\n";
    for (const commands::SlotVerdict& s : v.slots) {
        const std::string slot = padded("slot " + std::to_string(s.slot), 8);
        if (!s.changed()) {
            out += slot + "unchanged  body CRC-32 " + s.newBodyCrc32 + "\n";
            continue;
        }
        std::string matches;
        for (const commands::Name& m : s.matches)
            matches += (matches.empty() ? "  matches " : ", ") + m.text;
        out += slot + padded("style body", 13);
        out += change(s.bodyChanged, "CRC-32 " + s.oldBodyCrc32, "CRC-32 " + s.newBodyCrc32) + matches + "\n";
        out += padded("", 8) + padded("style tail", 13) + change(s.tailChanged, allHex(s.oldTail), allHex(s.newTail))
            + "\n";
        out += padded("", 8) + padded("style name", 13) + change(s.nameChanged, quoted(s.oldName), quoted(s.newName))
            + "\n";
    }
    out += padded("MultiFont", 21)
        + change(v.multiFontChanged, "CRC-32 " + v.oldMultiFontCrc32, "CRC-32 " + v.newMultiFontCrc32) + "\n";
    out += padded("Blank Screen", 21) + change(v.blankScreenChanged, allHex(v.oldBlankScreen), allHex(v.newBlankScreen))
        + "\n";
    if (v.outsideBytes == 0) {
        out += "outside        no byte differs outside the regions a patch may change\n";
    } else {
        out += "outside        " + v.fault() + "\n               " + padded("offset", 12) + "length\n";
        for (const tw::patch::Run& r : v.outsideRuns)
            out += "               " + padded(offsetText(r.offset), 12) + std::to_string(r.length) + "\n";
        if (int64_t(v.outsideRuns.size()) < v.outsideRunCount)
            out += "               ... and " + std::to_string(v.outsideRunCount - int64_t(v.outsideRuns.size()))
                + " more\n";
    }
    return out;
}

} // namespace tw::commands::text

namespace tw::commands::text
{
namespace
{

const std::string arrow = "\xE2\x86\x92";

// "0x1A2B (6,699)": where a byte lies, in both bases.
std::string offsetWords(int64_t offset)
{
    return "0x" + cg15::hex(uint64_t(offset), 1) + " (" + grouped(offset) + ")";
}

std::string quotedOrNone(const commands::Name& name)
{
    return name.text.empty() ? "(none stored)" : "\"" + name.text + "\"";
}

// "name \"A\" → \"B\"", or "name unchanged".
std::string partWords(bool changed, const std::string& part, const std::string& before, const std::string& after)
{
    return changed ? part + " " + before + " " + arrow + " " + after : part + " unchanged";
}

std::string slotWords(const commands::SlotVerdict& s)
{
    const std::string slot = "Slot " + std::to_string(s.slot) + ": ";
    if (!s.changed())
        return slot + "unchanged.";
    std::string matches;
    for (const commands::Name& m : s.matches)
        matches += (matches.empty() ? "" : ", ") + commands::lastPartOf(m.text);
    std::string body = partWords(s.bodyChanged, "body", "CRC32 " + s.oldBodyCrc32, s.newBodyCrc32);
    if (s.bodyChanged && !matches.empty())
        body += " (the style of " + matches + ")";
    return slot + "changed - " + partWords(s.nameChanged, "name", quotedOrNone(s.oldName), quotedOrNone(s.newName))
        + "; " + body + "; " + partWords(s.tailChanged, "tail", allHex(s.oldTail), allHex(s.newTail)) + ".";
}

VerdictLine areaLine(const char* kind, const std::string& label, bool changed, const std::string& change)
{
    return { kind, 0, changed, label + ": " + (changed ? "changed - " + change + "." : "unchanged."), {} };
}

VerdictLine outsideLine(const commands::Verdict& v)
{
    VerdictLine line { "outside", 0, std::nullopt, "Outside the patch regions: ", {} };
    if (v.outsideBytes == 0) {
        line.text += "no byte differs.";
        return line;
    }
    const auto shown = int64_t(v.outsideRuns.size());
    line.text += counted(v.outsideBytes, "byte differs", "bytes differ") + ", in "
        + counted(v.outsideRunCount, "run", "runs")
        + (shown < v.outsideRunCount ? ", the first " + std::to_string(shown) + " of them" : "") + ":";
    for (const tw::patch::Run& r : v.outsideRuns)
        line.runs.push_back(
            { r.offset, "at " + offsetWords(r.offset) + ", " + byteCountText(r.length, ByteForm::Grouped) });
    return line;
}

} // namespace

std::string roleWords(commands::FileRole role, int slot, const std::string& styleName, int sameButCaseAs)
{
    switch (role) {
    case commands::FileRole::Patched:
        return "the patched firmware";
    case commands::FileRole::Temp:
        return "the patched firmware, in a .tmp file: rename it to the firmware's name before flashing";
    case commands::FileRole::Script:
        return "the FPA script";
    case commands::FileRole::Cg15Backup:
        return "backup of the original firmware";
    case commands::FileRole::StyleBackup:
        return "old style of slot " + std::to_string(slot) + ", " + styleName + caseNumbered(sameButCaseAs);
    case commands::FileRole::Restored:
        break;
    }
    return commands::keyOf(role);
}

VerdictSentences verdictSentences(const commands::Verdict& v)
{
    VerdictSentences out;
    out.summary
        = v.clean() ? "Clean: the files differ only where a patch may change them." : "Not clean: " + v.fault() + ".";
    int64_t changedSlots = 0;
    for (const commands::SlotVerdict& s : v.slots) {
        changedSlots += s.changed() ? 1 : 0;
        out.lines.push_back({ "slot", s.slot, s.changed(), slotWords(s), {} });
    }
    out.brief
        = std::string(v.clean() ? "clean" : "not clean") + ", " + counted(changedSlots, "slot", "slots") + " changed";
    out.lines.push_back(areaLine("multiFont", "MultiFont area", v.multiFontChanged,
        "CRC32 " + v.oldMultiFontCrc32 + " " + arrow + " " + v.newMultiFontCrc32));
    out.lines.push_back(areaLine("blankScreen", "Blank Screen area", v.blankScreenChanged,
        allHex(v.oldBlankScreen) + " " + arrow + " " + allHex(v.newBlankScreen)));
    out.lines.push_back(outsideLine(v));
    if (v.sizesDiffer())
        out.lines.push_back({ "length", 0, std::nullopt,
            "Length: " + byteCountText(v.sizePatched, ByteForm::Length) + ", the original "
                + byteCountText(v.sizeOriginal, ByteForm::Length) + ".",
            {} });
    return out;
}

namespace
{

// "slot 2", "slots 1 and 3", "slots 1, 3 and 6".
std::string slotList(const std::vector<int>& slots)
{
    std::string out = slots.size() == 1 ? "slot " : "slots ";
    for (size_t i = 0; i < slots.size(); ++i)
        out += (i == 0 ? "" : i + 1 == slots.size() ? " and " : ", ") + std::to_string(slots[i]);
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
        return cg15 + " stays loaded as the CG15 file" + (slots.empty() ? "" : ", with " + slotList(slots)) + ".";
    }
    if (slots.empty())
        return "Nothing is loaded.";
    std::string list = slotList(slots);
    list[0] = 'S';
    return list + (slots.size() == 1 ? " stays" : " stay") + " loaded; no CG15 file is.";
}

std::string refusedLoad(
    const std::string& name, int64_t size, int slot, const commands::Failure& failure, const commands::Session& session)
{
    if (size != 0 && failure.reason<CommandReason>() == CommandReason::Cg15TooShort)
        return name + " is not a CG15 file: it has no DRM marker (it is "
            + byteCountText(failure.values().at, ByteForm::Length) + " long, too short to hold one). "
            + stillLoaded(session);
    const commands::ErrorWords why = commands::describe(failure);
    const std::string where = slot == 0 ? "as the CG15 file" : "into slot " + std::to_string(slot);
    const std::string reason
        = size == 0 ? "the file is empty (0 bytes)" : why.happened + (why.cause.empty() ? "" : ": " + why.cause);
    return "Could not load " + name + " " + where + ": " + reason + ". " + stillLoaded(session);
}

std::string failedCheck(const std::string& name, int slot, const commands::Session& session)
{
    if (slot == 0)
        return name + " is not a CG15 file: it has no DRM marker. " + stillLoaded(session);
    return name + " is not a SpColour file: it has no \"SCH\" signature; slot " + std::to_string(slot)
        + " is empty now. " + stillLoaded(session);
}

} // namespace tw::commands::text
