/*
 * Carries out the command-line actions by calling the commands library and printing what it
 * returns to the given stream. info picks its report by the kind of file, as text or JSON; plan
 * lists the edits planPatch returns, while patch and fpa have the work done and then report the
 * files written. parseSlot turns one argument into a slot number and a file name. Exceptions are
 * not caught here, so they reach the caller.
 */
#include "cli/commands.h"

#include "commands/names.h"

#include <iomanip>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <zlib.h>

namespace cli
{
namespace
{

using namespace tw;
using commands::latin1Name;

// Style and firmware names pass through here for both text and JSON, so the two outputs show the
// same form.
std::string shown(const std::string& bytes)
{
    return latin1Name(bytes).text;
}

std::string bytesPreview(const std::vector<uint8_t>& bytes)
{
    std::string out;
    // Up to 16 bytes are shown in full. A longer run is cut to its first 8, so 252 bytes appear as
    // 16 hex digits followed by "... (252 bytes)".
    const size_t shownCount = bytes.size() <= 16 ? bytes.size() : 8;
    for (size_t i = 0; i < shownCount; ++i)
        out += cg15::hex(bytes[i], 2);
    if (shownCount < bytes.size())
        out += "... (" + std::to_string(bytes.size()) + " bytes)";
    return out;
}

// A style name reads better as text than as its 21 bytes.
std::string preview(const patch::Edit& e, const std::vector<uint8_t>& bytes)
{
    if (e.kind != patch::EditKind::StyleName)
        return bytesPreview(bytes);
    // The text stops at the first zero byte; without one, find returns npos and substr keeps the
    // whole run.
    std::string text(bytes.begin(), bytes.end());
    return "\"" + shown(text.substr(0, text.find('\0'))) + "\"";
}

// An edit whose slot is not positive belongs to no single slot and is described by its kind alone.
std::string whatOf(const patch::Edit& e)
{
    return e.slot > 0 ? "slot " + std::to_string(e.slot) + " " + patch::describe(e.kind) : patch::describe(e.kind);
}

} // namespace

SlotFile parseSlot(const std::string& text)
{
    // The "=" must be the second character, which rules out "12=a", "=a" and text with no "=" at
    // all. This is tested before text[0] is looked at, so empty text is rejected without being
    // indexed. The length test turns away "3=", which names no file.
    const auto eq = text.find('=');
    if (eq != 1 || text[0] < '1' || text[0] > '6' || text.size() < 3)
        throw std::invalid_argument("--slot takes K=FILE with K from 1 to 6, not \"" + text + "\"");
    // Only the first "=" separates, so "3=a=b" means slot 3 and the file "a=b".
    return { text[0] - '0', text.substr(2) };
}

void info(const std::string& path, bool json, std::ostream& out)
{
    if (commands::kindOf(path) == commands::FileKind::SpColour) {
        const spcolour::Style style = commands::requireStyle(path);
        const spcolour::Body body = style.body();
        // This is zlib's crc32, for which 0 is the starting value. It covers the body alone; the
        // name is reported separately.
        const uLong crc = crc32(0, body.data(), uInt(body.size()));
        const std::string digest = cg15::hex(crc, 8);
        if (json) {
            out << nlohmann::json { { "type", "spcolour" }, { "file", path }, { "styleName", shown(style.name) },
                { "bodyCrc32", digest } }
                       .dump(2)
                << '\n';
        } else {
            out << "SpColour file  " << path << "\nstyle name     " << shown(style.name) << "\nbody CRC-32    "
                << digest << '\n';
        }
        return;
    }
    const commands::Cg15File loaded = commands::requireCg15(path);
    const cg15::Contents& c = loaded.contents;
    if (json) {
        // The arrays count from 0 but slots are numbered from 1, hence k + 1 in the output.
        nlohmann::json slots = nlohmann::json::array();
        for (int k = 0; k < cg15::slotCount; ++k)
            slots.push_back({ { "slot", k + 1 }, { "styleName", shown(cg15::textOf(c.styleName[size_t(k)])) },
                { "stored", c.nameStored[size_t(k)] }, { "stringId", c.stringId[size_t(k)] } });
        out << nlohmann::json { { "type", "cg15" }, { "file", path },
            { "firmwareName", shown(cg15::textOf(c.firmwareName)) }, { "styleTableOffset", c.offsets.styleTableOffset },
            { "nameTableOffset", c.offsets.nameTableOffset }, { "blankScreenOffset", c.offsets.blankScreenOffset },
            { "slots", slots } }
                   .dump(2)
            << '\n';
        return;
    }
    // Shows an offset in both bases: 196608 becomes "0x30000 (196608)".
    const auto offset = [](int32_t v) { return "0x" + cg15::hex(uint64_t(v)) + " (" + std::to_string(v) + ")"; };
    out << "CG15 file      " << path << "\nfirmware name  " << shown(cg15::textOf(c.firmwareName))
        << "\nstyle table    " << offset(c.offsets.styleTableOffset) << "\nname table     "
        << offset(c.offsets.nameTableOffset) << "\nblank screen   " << offset(c.offsets.blankScreenOffset)
        << "\n\nslot  style name             name     string ID\n";
    // A width applies only to the next item printed, so it is set again for each column, while
    // std::left stays in force on the caller's stream.
    for (int k = 0; k < cg15::slotCount; ++k) {
        out << std::left << std::setw(6) << k + 1 << std::setw(23) << shown(cg15::textOf(c.styleName[size_t(k)]))
            << std::setw(9) << (c.nameStored[size_t(k)] ? "stored" : "default") << c.stringId[size_t(k)] << '\n';
    }
}

void plan(const commands::PatchRequest& r, std::ostream& out)
{
    const commands::PlanResult p = commands::planPatch(r);
    out << std::left << std::setw(12) << "offset" << std::setw(8) << "length" << std::setw(20) << "what"
        << "old -> new\n";
    for (const commands::PlannedEdit& planned : p.edits) {
        // The offset is joined to its "0x" before printing so that the width pads the two as one
        // item. Old and new bytes are previewed by the same edit's kind, which keeps both sides of
        // the arrow in the same form.
        const patch::Edit& e = planned.edit;
        out << std::setw(12) << ("0x" + cg15::hex(uint64_t(e.offset))) << std::setw(8) << e.bytes.size()
            << std::setw(20) << whatOf(e) << preview(e, planned.old) << " -> " << preview(e, e.bytes) << '\n';
    }
    for (int k = 1; k <= cg15::slotCount; ++k) {
        if (p.alreadyThere[size_t(k - 1)])
            out << "slot " << k << " already holds exactly this style: the patch changes nothing there\n";
    }
}

bool patch(const commands::PatchRequest& r, std::ostream& out)
{
    // The work is finished by the time this returns; the loop below only reports it, in the order
    // the files are listed.
    const commands::Result result = commands::patchCg15(r);
    std::string patched;
    for (const commands::WrittenFile& f : result.written) {
        switch (f.role) {
        case commands::FileRole::Cg15Backup:
            out << "backup         " << f.name.text << '\n';
            break;
        case commands::FileRole::StyleBackup:
            out << "style backup   " << f.name.text << "  (slot " << f.slot << ")\n";
            break;
        case commands::FileRole::Patched:
            // The count is that of the whole patch, not of one slot.
            out << "patched        " << f.name.text << "  (" << result.edits.size() << " edits)\n";
            break;
        case commands::FileRole::Temp:
            out << r.cg15 << ": could not be replaced (read-only?); the patched file is " << f.name.text << '\n';
            break;
        // Scripts get no line here; fpa prints its own.
        case commands::FileRole::Script:
            break;
        }
    }
    // The answer rests on the outcome, not on the lines printed: a listed backup does not by
    // itself mean success.
    return result.outcome == commands::Outcome::Patched;
}

void fpa(const commands::PatchRequest& r, std::ostream& out)
{
    const commands::Result result = commands::createFpa(r);
    // Relies on createFpa listing at least one file, and names only the first.
    out << "written        " << result.written.front().name.text << '\n';
}

} // namespace cli
