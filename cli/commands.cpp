#include "cli/commands.h"

#include "cg15/cg15_file.h"
#include "fileio/error.h"
#include "fileio/file.h"
#include "patch/fpa.h"
#include "patch/in_place.h"
#include "patch/multifont.h"
#include "patch/plan.h"
#include "spcolour/spcolour.h"

#include <iomanip>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>
#include <zlib.h>

namespace cli
{
namespace
{

using namespace tw;

// 8-bit text for a terminal or JSON: Latin-1 as UTF-8, control bytes as "?".
std::string shown(const std::string& bytes)
{
    std::string out;
    for (unsigned char c : bytes) {
        if (c < 0x20 || c == 0x7F) {
            out += '?';
        } else if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

[[noreturn]] void fail(const std::string& path, const std::string& what)
{
    throw Error(path + ": " + what);
}

// Runs a step on one file, naming the file in any error it raises.
template <typename F> auto onFile(const std::string& path, F step)
{
    try {
        return step();
    } catch (const Refusal&) {
        throw;
    } catch (const Error& e) {
        const std::string what = e.what();
        if (what == text::streamReadError)
            fail(path, "file ends too early (Stream read error)");
        if (what.find(path) != std::string::npos)
            throw; // the message already names the file
        fail(path, what);
    }
}

struct LoadedCg15 {
    std::optional<InputFile> file;
    cg15::Contents contents;
    FileIdentity identity;
};

LoadedCg15 loadCg15(const std::string& path)
{
    return onFile(path, [&] {
        LoadedCg15 l;
        l.file = InputFile::open(path);
        const cg15::MarkerCheck marker = cg15::checkMarker(*l.file);
        if (!marker.present()) {
            std::ostringstream found;
            for (uint8_t b : marker.found)
                found << ' ' << cg15::hex(b, 2);
            fail(path,
                "not a CG15 file: expected \"drm\" (64 72 6D) at offset " + std::to_string(marker.offset) + ", found"
                    + found.str());
        }
        l.contents = cg15::readContents(*l.file);
        l.identity = l.file->identity();
        return l;
    });
}

spcolour::Style loadStyle(const std::string& path)
{
    return onFile(path, [&] {
        const InputFile file = InputFile::open(path);
        if (file.size() < spcolour::fileLength)
            fail(path, "too short for a SpColour file: " + std::to_string(file.size()) + " bytes, 304 needed");
        spcolour::Style style = spcolour::readStyle(file);
        if (!style.signatureOk)
            fail(path, "not a SpColour file: no \"SCH\" signature at offsets 1, 3 and 5");
        return style;
    });
}

multifont::Data loadMultiFont(const std::string& path)
{
    if (!multifont::isAvailable(path))
        fail(path, "not a usable MultiFont data file (missing, unreadable or no \"MFD\" signature)");
    return onFile(path, [&] { return multifont::readData(path); });
}

struct Prepared {
    LoadedCg15 cg15;
    std::vector<patch::Edit> plan;
};

Prepared prepare(const PatchRequest& r, bool storeNames)
{
    Prepared p { loadCg15(r.cg15), {} };
    patch::PlanInputs in;
    in.offsets = p.cg15.contents.offsets;
    for (const SlotFile& s : r.slots) {
        const spcolour::Style style = loadStyle(s.path);
        in.slots[size_t(s.slot - 1)] = patch::SlotInput { style.body(), style.name };
    }
    in.storeNames = storeNames;
    if (r.multiFont)
        in.multiFont = loadMultiFont(*r.multiFont);
    in.blankScreen = r.blankScreen;
    p.plan = patch::buildPlan(in);
    return p;
}

std::string bytesPreview(const std::vector<uint8_t>& bytes)
{
    std::string out;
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
    std::string text(bytes.begin(), bytes.end());
    return "\"" + shown(text.substr(0, text.find('\0'))) + "\"";
}

std::string whatOf(const patch::Edit& e)
{
    return e.slot > 0 ? "slot " + std::to_string(e.slot) + " " + patch::describe(e.kind) : patch::describe(e.kind);
}

void requireSlots(const PatchRequest& r)
{
    if (r.slots.empty())
        throw std::invalid_argument("give at least one --slot K=FILE.sch");
}

void requireLayout(const Prepared& p, const std::string& path)
{
    if (!cg15::layoutIsSafe(cg15::layoutOf(p.cg15.contents, p.cg15.identity.size)))
        fail(path, "its tables overlap or lie past its end; it cannot be patched");
}

} // namespace

SlotFile parseSlot(const std::string& text)
{
    const auto eq = text.find('=');
    if (eq != 1 || text[0] < '1' || text[0] > '6' || text.size() < 3)
        throw std::invalid_argument("--slot takes K=FILE with K from 1 to 6, not \"" + text + "\"");
    return { text[0] - '0', text.substr(2) };
}

void info(const std::string& path, bool json, std::ostream& out)
{
    // A SpColour file tells itself by its signature; anything else is taken
    // as a CG15 file and checked as one.
    const bool isStyle = onFile(path, [&] {
        const InputFile file = InputFile::open(path);
        if (file.size() < spcolour::fileLength)
            return false;
        std::array<uint8_t, 6> head {};
        file.readAt(0, head);
        return spcolour::hasSignature(head);
    });
    if (isStyle) {
        const spcolour::Style style = loadStyle(path);
        const spcolour::Body body = style.body();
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
    const LoadedCg15 l = loadCg15(path);
    const cg15::Contents& c = l.contents;
    if (json) {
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
    const auto offset = [](int32_t v) { return "0x" + cg15::hex(uint64_t(v)) + " (" + std::to_string(v) + ")"; };
    out << "CG15 file      " << path << "\nfirmware name  " << shown(cg15::textOf(c.firmwareName))
        << "\nstyle table    " << offset(c.offsets.styleTableOffset) << "\nname table     "
        << offset(c.offsets.nameTableOffset) << "\nblank screen   " << offset(c.offsets.blankScreenOffset)
        << "\n\nslot  style name             name     string ID\n";
    for (int k = 0; k < cg15::slotCount; ++k) {
        out << std::left << std::setw(6) << k + 1 << std::setw(23) << shown(cg15::textOf(c.styleName[size_t(k)]))
            << std::setw(9) << (c.nameStored[size_t(k)] ? "stored" : "default") << c.stringId[size_t(k)] << '\n';
    }
}

void plan(const PatchRequest& r, std::ostream& out)
{
    requireSlots(r);
    const Prepared p = prepare(r, r.storeNames);
    requireLayout(p, r.cg15);
    out << std::left << std::setw(12) << "offset" << std::setw(8) << "length" << std::setw(20) << "what"
        << "old -> new\n";
    std::array<bool, cg15::slotCount> changes {};
    for (const patch::Edit& e : p.plan) {
        std::vector<uint8_t> old(e.bytes.size());
        onFile(r.cg15, [&] { p.cg15.file->readAt(e.offset, old); });
        if (e.slot > 0 && old != e.bytes)
            changes[size_t(e.slot - 1)] = true;
        out << std::setw(12) << ("0x" + cg15::hex(uint64_t(e.offset))) << std::setw(8) << e.bytes.size()
            << std::setw(20) << whatOf(e) << preview(e, old) << " -> " << preview(e, e.bytes) << '\n';
    }
    for (const SlotFile& s : r.slots) {
        if (!changes[size_t(s.slot - 1)])
            out << "slot " << s.slot << " already holds exactly this style: the patch changes nothing there\n";
    }
}

bool patch(const PatchRequest& r, std::ostream& out)
{
    requireSlots(r);
    const Prepared p = prepare(r, r.storeNames);
    auto request = patch::requestFor(
        *p.cg15.file, r.cg15, p.cg15.identity, cg15::layoutOf(p.cg15.contents, p.cg15.identity.size), p.plan);
    request.backupCg15 = r.backup;
    for (const SlotFile& s : r.slots) {
        if (!r.noStyleBackup.count(s.slot))
            request.styleBackups[size_t(s.slot - 1)] = p.cg15.contents.styleName[size_t(s.slot - 1)];
    }
    const patch::SideFiles files = patch::sideFilesOf(r.cg15);
    const patch::Replacement outcome = onFile(r.cg15, [&] { return patch::patchInPlace(request); });
    if (r.backup)
        out << "backup         " << files.backup << '\n';
    for (int k = 0; k < cg15::slotCount; ++k) {
        if (const auto& name = request.styleBackups[size_t(k)])
            out << "style backup   " << shown(spcolour::styleBackupFileName(*name)) << "  (slot " << k + 1 << ")\n";
    }
    if (outcome == patch::Replacement::TempKept) {
        out << r.cg15 << ": could not be replaced (read-only?); the patched file is " << files.temp << '\n';
        return false;
    }
    out << "patched        " << r.cg15 << "  (" << p.plan.size() << " edits)\n";
    return true;
}

void fpa(const PatchRequest& r, std::ostream& out)
{
    requireSlots(r);
    const Prepared p = prepare(r, false);
    const cg15::Layout layout = cg15::layoutOf(p.cg15.contents, p.cg15.identity.size);
    out << "written        " << fpa::write(layout, p.cg15.contents.firmwareName, p.plan, r.outputFolder) << '\n';
}

} // namespace cli
