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

#include "texts/catalog.h"

#include <algorithm>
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
        // TRANSLATORS: after the first eight bytes of a longer run:
        // "1122334455667788... (300 bytes)".
        out += words::fill(words::trn("... (%s byte)", "... (%s bytes)", uint64_t(length)), { std::to_string(length) });
    return out;
}

// What a line overlaps outside the colour areas, with its slot where it has
// one.
std::string structureWords(Structure s, int slot)
{
    const std::string k = std::to_string(slot);
    switch (s) {
    case Structure::Header:
        return words::tr("the header");
    case Structure::DrmMarker:
        return words::tr("the DRM marker");
    case Structure::FirmwareName:
        return words::tr("the firmware name");
    case Structure::StringId:
        // TRANSLATORS: %s is a slot's number, 1 to 6.
        return words::fill(words::tr("string ID %s"), { k });
    case Structure::StyleBody:
        return words::fill(words::tr("style body %s"), { k });
    case Structure::StyleTail:
        return words::fill(words::tr("style tail %s"), { k });
    case Structure::NameEntry:
        return words::fill(words::tr("name entry %s"), { k });
    case Structure::MultiFont:
        return words::tr("the MultiFont area");
    case Structure::BlankScreen:
        return words::tr("the Blank Screen byte");
    case Structure::PastStyleTable:
        return words::tr("the bytes past the style table");
    case Structure::OtherBytes:
        return words::tr("other bytes before the style table");
    }
    return "";
}

std::string landingWords(const Landing& l)
{
    const std::string k = std::to_string(l.slot);
    switch (l.region) {
    case Region::StyleBody:
        // TRANSLATORS: where a line of a script lands; %s is the slot, 1 to 6.
        return words::fill(l.whole ? words::tr("slot %s style body") : words::tr("slot %s style body (part)"), { k });
    case Region::MultiFont:
        return l.whole ? std::string("MultiFont") : words::tr("MultiFont (part)");
    case Region::BlankScreen:
        return words::tr("Blank Screen");
    case Region::Elsewhere:
    case Region::PastEnd:
        break;
    }
    std::string where
        = l.region == Region::PastEnd ? words::tr("past the end of the file") : words::tr("outside the colour areas");
    if (l.overlaps.empty())
        return where;
    std::string overlaps;
    for (const fpa::Overlap& o : l.overlaps)
        overlaps += (overlaps.empty() ? "" : ", ") + structureWords(o.structure, o.slot);
    // TRANSLATORS: where a line lands outside the colour areas, and what it
    // overlaps there: "outside the colour areas: the header, string ID 2".
    return words::fill(words::tr("%1$s: %2$s"), { where, overlaps });
}

std::string keyWords(const std::optional<fpa::KeyValue>& key, bool ok, const std::string& expected, const char* name)
{
    if (!key)
        // TRANSLATORS: %s is the script's key, never translated: "no Firmware= line".
        return words::fill(words::tr("no %s= line"), { name });
    const std::string given = "\"" + latin1Name(key->value).text + (key->cut ? "..." : "") + "\"";
    if (ok)
        // TRANSLATORS: %s is the value the script gives, in quotes.
        return words::fill(words::tr("script key", "matches %s"), { given });
    if (expected.empty())
        return words::fill(words::tr("differs: %s"), { given });
    // TRANSLATORS: %1$s is the value the script gives, in quotes; %2$s the
    // CG15 file's own.
    return words::fill(words::tr("differs: %1$s, this file's is \"%2$s\""), { given, expected });
}

// Characters in a UTF-8 text, for its column.
size_t characters(std::string_view text)
{
    return size_t(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// `text` padded with spaces to `width` characters, and one space at least.
std::string column(const std::string& text, size_t width)
{
    const size_t n = characters(text);
    return text + std::string(n < width ? width - n : 1, ' ');
}

std::string checkText(const ReadScript& s, const std::string& cg15, const fpa::Check& c, const Matches& matches)
{
    // The labels of the lines above the table, each padded to one column.
    constexpr size_t labels = 15;
    // TRANSLATORS: the labels of check-fpa's report, each before its value:
    // the script, the CG15 file, the script's Firmware= line, its ApplyTo=
    // line and whether the script suits the file.
    std::string out = column(words::tr("script"), labels) + pathName(s.path).text + "\n";
    out += column(words::tr("CG15 file"), labels) + pathName(cg15).text + "\n";
    out += column(words::tr("firmware"), labels)
        + keyWords(c.firmware, c.firmwareMatches, latin1Name(c.expectedFirmware).text, "Firmware") + "\n";
    out += column(words::tr("apply to"), labels) + keyWords(c.applyTo, c.forCg15, "CG15", "ApplyTo") + "\n";
    out += column(words::tr("verdict"), labels)
        + (c.passes() ? words::tr("passes: every line lands in a colour area of this file")
                      : words::tr("does not pass: see below"))
        + "\n";
    // The table's columns: line, offset, length, where it lands, its bytes.
    constexpr size_t lineColumn = 6;
    constexpr size_t offsetColumn = 12;
    constexpr size_t lengthColumn = 8;
    constexpr size_t landsColumn = 29;
    // TRANSLATORS: the headings of check-fpa's table: a script's line, its
    // offset and length in the file, where it lands, its bytes there now
    // and its own.
    out += "\n" + column(words::tr("line"), lineColumn) + column(words::tr("offset"), offsetColumn)
        + column(words::tr("length"), lengthColumn) + column(words::tr("lands in"), landsColumn)
        + words::tr("old -> new") + "\n";
    for (size_t i = 0; i < c.landings.size(); ++i) {
        const Landing& l = c.landings[i];
        std::string row = column(std::to_string(l.line.line), lineColumn);
        row += column(text::offsetText(l.line.offset), offsetColumn);
        row += column(std::to_string(l.line.length), lengthColumn);
        // Two spaces at least after where it lands, which may end in a
        // slot's number.
        const std::string where = landingWords(l);
        row += characters(where) < landsColumn - 1 ? column(where, landsColumn) : where + "  ";
        row += (l.oldLength > 0 ? firstBytes(l.oldFirst, l.oldLength) : std::string(words::tr("none"))) + " -> "
            + firstBytes(l.line.first, l.line.length);
        if (l.alreadyApplied)
            row += "  " + std::string(words::tr("already applied"));
        for (const Name& m : matches[i])
            // TRANSLATORS: %s is a SpColour file whose style body the line writes.
            row += "  " + words::fill(words::tr("style file", "matches %s"), { m.text });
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
