// checkFpa: what an FPA script will do to a CG15 file, line by line; the
// report is printed in either case, and a script that does not suit the
// file is a failure besides, each reason on its line.
#include "commands/number_text.h"
#include "commands/report_json.h"
#include "commands/rows/fpa_parts.h"
#include "commands/rows/request.h"
#include "commands/rows/row_parts.h"
#include "commands/rows/rows.h"
#include "commands/verify.h"

#include <cstring>

namespace tw::commands
{
namespace
{

using fpa::Landing;
using fpa::Region;
using fpa::Structure;

// The given SpColour files whose style body a whole-body line writes.
using Matches = std::vector<std::vector<Name>>;
Matches matchesOf(const ReadScript& s, const fpa::Check& check, const std::vector<std::string>& given)
{
    Matches matches(check.landings.size());
    if (given.empty())
        return matches;
    const std::vector<KnownStyle> styles = knownStyles(given);
    for (size_t i = 0; i < check.landings.size(); ++i) {
        const Landing& l = check.landings[i];
        if (l.region != Region::StyleBody || !l.whole)
            continue;
        const std::vector<uint8_t> body = onFile(s.path, [&] { return fpa::bytesOf(s.source(), l.line); });
        for (const KnownStyle& style : styles) {
            if (std::equal(body.begin(), body.end(), style.body.begin(), style.body.end()))
                matches[i].push_back(style.file);
        }
    }
    return matches;
}

std::string crcText(uint32_t crc)
{
    return cg15::hex(crc, 8);
}

// The first bytes as plan shows a run: all of a short one, else the first
// eight and the count.
std::string firstBytes(const std::array<uint8_t, 8>& first, int64_t length)
{
    std::string out;
    const auto shown = size_t(std::min<int64_t>(length, int64_t(first.size())));
    for (size_t i = 0; i < shown; ++i)
        out += cg15::hex(first[i], 2);
    if (int64_t(shown) < length)
        out += "... (" + std::to_string(length) + " bytes)";
    return out;
}

const char* structureWords(Structure s)
{
    switch (s) {
    case Structure::Header:
        return "the header";
    case Structure::DrmMarker:
        return "the DRM marker";
    case Structure::FirmwareName:
        return "the firmware name";
    case Structure::StringId:
        return "string ID";
    case Structure::StyleBody:
        return "style body";
    case Structure::StyleTail:
        return "style tail";
    case Structure::NameEntry:
        return "name entry";
    case Structure::MultiFont:
        return "the MultiFont area";
    case Structure::BlankScreen:
        return "the Blank Screen byte";
    case Structure::PastStyleTable:
        return "the bytes past the style table";
    case Structure::OtherBytes:
        return "other bytes before the style table";
    }
    return "";
}

std::string landingWords(const Landing& l)
{
    switch (l.region) {
    case Region::StyleBody:
        return "slot " + std::to_string(l.slot) + " style body" + (l.whole ? "" : " (part)");
    case Region::MultiFont:
        return std::string("MultiFont") + (l.whole ? "" : " (part)");
    case Region::BlankScreen:
        return "Blank Screen";
    case Region::Elsewhere:
    case Region::PastEnd:
        break;
    }
    std::string out = l.region == Region::PastEnd ? "past the end of the file" : "outside the colour areas";
    for (size_t i = 0; i < l.overlaps.size(); ++i) {
        const fpa::Overlap& o = l.overlaps[i];
        out += (i == 0 ? ": " : ", ") + std::string(structureWords(o.structure));
        if (o.slot > 0)
            out += " " + std::to_string(o.slot);
    }
    return out;
}

std::string keyWords(const std::optional<fpa::KeyValue>& key, bool ok, const std::string& expected, const char* name)
{
    if (!key)
        return std::string("no ") + name + "= line";
    const std::string given = "\"" + latin1Name(key->value).text + (key->cut ? "..." : "") + "\"";
    if (ok)
        return "matches " + given;
    return "differs: " + given + (expected.empty() ? std::string() : ", this file's is \"" + expected + "\"");
}

std::string checkText(const ReadScript& s, const std::string& cg15, const fpa::Check& c, const Matches& matches)
{
    std::string out = "script         " + pathName(s.path).text + "\n";
    out += "CG15 file      " + pathName(cg15).text + "\n";
    out += "firmware       " + keyWords(c.firmware, c.firmwareMatches, latin1Name(c.expectedFirmware).text, "Firmware")
        + "\n";
    out += "apply to       " + keyWords(c.applyTo, c.forCg15, "CG15", "ApplyTo") + "\n";
    out += c.passes() ? "verdict        passes: every line lands in a colour area of this file\n"
                      : "verdict        does not pass: see below\n";
    out += "\nline  offset      length  lands in                     old -> new\n";
    for (size_t i = 0; i < c.landings.size(); ++i) {
        const Landing& l = c.landings[i];
        std::string row = std::to_string(l.line.line);
        row += std::string(row.size() < 6 ? 6 - row.size() : 1, ' ');
        std::string offset = text::offsetText(l.line.offset);
        row += offset + std::string(offset.size() < 12 ? 12 - offset.size() : 1, ' ');
        std::string length = std::to_string(l.line.length);
        row += length + std::string(length.size() < 8 ? 8 - length.size() : 1, ' ');
        std::string where = landingWords(l);
        row += where + std::string(where.size() < 28 ? 29 - where.size() : 2, ' ');
        row += (l.oldLength > 0 ? firstBytes(l.oldFirst, l.oldLength) : std::string("none")) + " -> "
            + firstBytes(l.line.first, l.line.length);
        if (l.alreadyApplied)
            row += "  already applied";
        for (const Name& m : matches[i])
            row += "  matches " + m.text;
        out += row + "\n";
    }
    return out;
}

Json nameJson(const Name& n)
{
    return json::object({ { "text", n.text }, { "hex", hexOf(n.bytes) } });
}

Json keyJson(const std::optional<fpa::KeyValue>& key)
{
    if (!key)
        return nullptr;
    return json::object({ { "value", nameJson(latin1Name(key->value)) }, { "cut", key->cut }, { "line", key->line } });
}

Json checkDocument(const ReadScript& s, const std::string& cg15, const fpa::Check& c, const Matches& matches)
{
    Json lines = Json::array();
    for (size_t i = 0; i < c.landings.size(); ++i) {
        const Landing& l = c.landings[i];
        Json overlaps = Json::array();
        for (const fpa::Overlap& o : l.overlaps)
            overlaps.push_back(json::object({ { "structure", fpa::keyOf(o.structure) }, { "slot", o.slot } }));
        Json named = Json::array();
        for (const Name& m : matches[i])
            named.push_back(nameJson(m));
        Json old = nullptr;
        if (l.oldLength > 0)
            old = json::object({ { "length", l.oldLength }, { "crc32", crcText(l.oldCrc32) },
                { "first", firstBytes(l.oldFirst, l.oldLength) } });
        lines.push_back(json::object({ { "line", l.line.line }, { "offset", l.line.offset },
            { "length", l.line.length }, { "region", fpa::keyOf(l.region) }, { "slot", l.slot }, { "whole", l.whole },
            { "overlaps", overlaps }, { "alreadyApplied", l.alreadyApplied }, { "old", old },
            { "new",
                json::object(
                    { { "crc32", crcText(l.line.crc32) }, { "first", firstBytes(l.line.first, l.line.length) } }) },
            { "matches", named } }));
    }
    Json faults = Json::array();
    for (const Error& e : c.faults) {
        const ErrorWords words = describe(failureOf(e, s.path));
        faults.push_back(words.line());
    }
    return json::document("check-fpa",
        json::object(
            { { "script", nameJson(pathName(s.path)) }, { "file", nameJson(pathName(cg15)) }, { "passes", c.passes() },
                { "firmware",
                    json::object({ { "given", keyJson(c.firmware) },
                        { "expected", nameJson(latin1Name(c.expectedFirmware)) }, { "matches", c.firmwareMatches } }) },
                { "applyTo", json::object({ { "given", keyJson(c.applyTo) }, { "cg15", c.forCg15 } }) },
                { "lines", lines }, { "faults", faults } }));
}

void loadCheck(Session& session, const Json& request)
{
    loadScriptCg15(session, request, InputFile::Hold::Reading);
}

// {"script", "cg15" (none: the session's), "styles": [name, ...]}
Report runCheck(Session& session, const Json& request)
{
    const ReadScript s = readScript(request, Step::Reading);
    const fpa::Check c = checkAgainst(s, session);
    std::vector<std::string> styles;
    if (const auto given = request.find("styles"); given != request.end() && !given->is_null())
        styles = given->get<std::vector<std::string>>();
    const Matches matches = matchesOf(s, c, styles);
    const std::string cg15 = request::cg15Of(request, session);
    Report report;
    report.document = checkDocument(s, cg15, c, matches);
    report.text = checkText(s, cg15, c, matches);
    for (const Error& fault : c.faults)
        report.failures.push_back(toldOf(failureOf(fault, s.path)));
    return report;
}

int64_t readsScript(const Session& /*session*/, const Json& request)
{
    return lengthOf(request.at("script").get<std::string>());
}

using Field = CommandLineField;
constexpr Field checkFields[] {
    { Field::Kind::Name, "SCRIPT.fpa", "script", words::N_("The FPA script") },
    { Field::Kind::Name, "FIRMWARE.smg", "cg15", words::N_("The CG15 file it is meant for (*.smg)") },
    { Field::Kind::RepeatedName, "--styles", "styles",
        words::N_("A SpColour file, or a folder of them, to name the new style bodies by; repeat for more"), "PATH" },
};
// The report is printed in either case; a script that does not suit the
// file makes the status 1.
[[maybe_unused]] const CommandLine checkLine { .fields = checkFields,
    .notes
    = words::N_("Maps every line of the script onto the CG15 file: a style body, the MultiFont area, the Blank Screen "
                "byte, or the structures it overlaps elsewhere; says whether its bytes are there already, and whether "
                "Firmware= and ApplyTo=CG15 name this file. Writes nothing."),
    .exitStatus
    = words::N_("Exit status:\n"
                "  0  every line lands in a style body, the MultiFont area or the Blank Screen byte, none covers "
                "the DRM marker or the firmware name, the firmware name matches and ApplyTo=CG15\n"
                "  1  otherwise, or a file was refused; the report is printed all the same when the script could "
                "be read\n"
                "  2  wrong usage"),
    .example = "tintwright-cli check-fpa ColourStyle.fpa phone.smg --styles sunset.sch" };

} // namespace

const Row checkFpaRow { .name = "check-fpa",
    .needs = Needs::Cg15File,
    .summary = words::N_("Tell what an FPA script will do to a CG15 file; write nothing"),
    .load = loadCheck,
    .run = runCheck,
    .reads = readsScript,
    .commandLine = TINTWRIGHT_COMMAND_LINE(checkLine) };

} // namespace tw::commands
