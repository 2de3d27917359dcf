#include "patch/fpa_check.h"

#include "checksum/checksum.h"
#include "fileio/sorting.h"
#include "patch/fpa.h"

#include <algorithm>
#include <functional>

namespace tw::fpa
{
namespace
{

// The header fields a load reads lie in its first bytes, up to the end of
// the last pointer.
constexpr int64_t headerLength = cg15::blankScreenPointerOffset + 3;

struct Span {
    Overlap what;
    int64_t from = 0;
    int64_t length = 0;
    int64_t to() const { return from + length; }
    bool holds(int64_t a, int64_t b) const { return a >= from && b <= to(); }
    bool meets(int64_t a, int64_t b) const { return a < to() && from < b; }
};

std::vector<Span> spansOf(const cg15::Layout& layout)
{
    const cg15::Offsets& o = layout.offsets;
    std::vector<Span> spans {
        { { Structure::Header }, 0, headerLength },
        { { Structure::DrmMarker }, layout.markerOffset, int64_t(cg15::drmMarker.size()) },
        { { Structure::FirmwareName }, layout.firmwareNameOffset, cg15::firmwareNameLength },
    };
    for (int k = 1; k <= cg15::slotCount; ++k) {
        const int64_t record = cg15::styleRecordOf(o, k);
        spans.push_back({ { Structure::StringId, k }, record + cg15::stringIdInRecord, 2 });
        spans.push_back({ { Structure::StyleBody, k }, record + cg15::bodyInRecord, cg15::bodyLength });
        spans.push_back({ { Structure::StyleTail, k }, record + cg15::tailInRecord, cg15::tailLength });
        spans.push_back({ { Structure::NameEntry, k }, cg15::nameEntryOf(o, k), cg15::nameEntryLength });
    }
    spans.push_back({ { Structure::MultiFont }, cg15::multiFontAreaOf(o), cg15::multiFontLength });
    spans.push_back({ { Structure::BlankScreen }, o.blankScreenOffset, 1 });
    return spans;
}

// The structures [from, to) overlaps, then the bytes of it that lie in none.
std::vector<Overlap> overlapsOf(const std::vector<Span>& spans, const cg15::Layout& layout, int64_t from, int64_t to)
{
    std::vector<Overlap> out;
    std::vector<std::pair<int64_t, int64_t>> covered;
    for (const Span& s : spans) {
        if (s.meets(from, to)) {
            out.push_back(s.what);
            covered.emplace_back(std::max(from, s.from), std::min(to, s.to()));
        }
    }
    sortStably(covered, std::less<>());
    const int64_t tableEnd = int64_t(layout.offsets.styleTableOffset) + cg15::styleTableLength;
    bool past = false;
    bool other = false;
    auto uncovered = [&](int64_t a, int64_t b) {
        if (a >= b)
            return;
        if (b > tableEnd)
            past = true;
        if (a < tableEnd)
            other = true;
    };
    int64_t at = from;
    for (const auto& [a, b] : covered) {
        uncovered(at, a);
        at = std::max(at, b);
    }
    uncovered(at, to);
    if (other)
        out.push_back({ Structure::OtherBytes });
    if (past)
        out.push_back({ Structure::PastStyleTable });
    return out;
}

void land(Landing& l, const std::vector<Span>& spans, const cg15::Layout& layout)
{
    const int64_t from = l.line.offset;
    const int64_t to = l.line.end();
    const int64_t inside = std::min(to, layout.fileSize);
    for (const Span& s : spans) {
        const bool colour = s.what.structure == Structure::StyleBody || s.what.structure == Structure::MultiFont
            || s.what.structure == Structure::BlankScreen;
        if (colour && to <= layout.fileSize && s.holds(from, to)) {
            l.region = s.what.structure == Structure::StyleBody ? Region::StyleBody
                : s.what.structure == Structure::MultiFont      ? Region::MultiFont
                                                                : Region::BlankScreen;
            l.slot = s.what.slot;
            l.whole = from == s.from && to == s.to();
            return;
        }
    }
    l.region = to > layout.fileSize ? Region::PastEnd : Region::Elsewhere;
    l.overlaps = overlapsOf(spans, layout, from, std::max(from, inside));
}

// The bytes there now, against the script's, block by block.
void readOld(Landing& l, const Source& source, const InputFile& cg15, int64_t fileSize)
{
    l.oldLength = std::clamp<int64_t>(fileSize - l.line.offset, 0, l.line.length);
    checksum::Crc32 crc;
    bool same = l.region != Region::PastEnd;
    std::vector<uint8_t> old;
    bytesIn(source, l.line, [&](int64_t at, std::span<const uint8_t> bytes) {
        const auto n = size_t(std::clamp<int64_t>(l.oldLength - at, 0, int64_t(bytes.size())));
        if (n == 0)
            return;
        old.resize(n);
        cg15.readAt(l.line.offset + at, old);
        crc.add(old);
        for (size_t i = 0; i < n && at + int64_t(i) < int64_t(l.oldFirst.size()); ++i)
            l.oldFirst[size_t(at) + i] = old[i];
        same = same && std::equal(old.begin(), old.end(), bytes.begin());
    });
    l.oldCrc32 = crc.value();
    l.alreadyApplied = same;
}

bool covers(const Landing& l, Structure structure)
{
    return std::any_of(
        l.overlaps.begin(), l.overlaps.end(), [structure](const Overlap& o) { return o.structure == structure; });
}

void addFaults(Check& c, const std::string& scriptName)
{
    struct Rule {
        ScriptReason reason;
        bool (*applies)(const Landing&);
    };
    static constexpr Rule rules[] {
        { ScriptReason::LinePastEnd, [](const Landing& l) { return l.region == Region::PastEnd; } },
        { ScriptReason::CoversMarker,
            [](const Landing& l) { return covers(l, Structure::DrmMarker) || covers(l, Structure::FirmwareName); } },
        { ScriptReason::OutsideColourAreas, [](const Landing& l) { return l.region == Region::Elsewhere; } },
    };
    for (const Rule& rule : rules) {
        const auto first = std::find_if(c.landings.begin(), c.landings.end(), rule.applies);
        if (first != c.landings.end())
            c.faults.push_back(errors::script(scriptName, rule.reason, first->line.line, first->line.offsetColumn));
    }
    if (!c.firmwareMatches)
        c.faults.push_back(errors::script(scriptName, ScriptReason::FirmwareMismatch, c.firmware ? c.firmware->line : 0,
            0, c.firmware ? c.firmware->value : std::string()));
    if (!c.forCg15)
        c.faults.push_back(errors::script(scriptName, ScriptReason::NotForCg15, c.applyTo ? c.applyTo->line : 0, 0,
            c.applyTo ? c.applyTo->value : std::string()));
}

} // namespace

const char* keyOf(Region region)
{
    switch (region) {
    case Region::StyleBody:
        return "styleBody";
    case Region::MultiFont:
        return "multiFont";
    case Region::BlankScreen:
        return "blankScreen";
    case Region::Elsewhere:
        return "elsewhere";
    case Region::PastEnd:
        return "pastEnd";
    }
    return "";
}

const char* keyOf(Structure structure)
{
    switch (structure) {
    case Structure::Header:
        return "header";
    case Structure::DrmMarker:
        return "drmMarker";
    case Structure::FirmwareName:
        return "firmwareName";
    case Structure::StringId:
        return "stringId";
    case Structure::StyleBody:
        return "styleBody";
    case Structure::StyleTail:
        return "styleTail";
    case Structure::NameEntry:
        return "nameEntry";
    case Structure::MultiFont:
        return "multiFont";
    case Structure::BlankScreen:
        return "blankScreen";
    case Structure::PastStyleTable:
        return "pastStyleTable";
    case Structure::OtherBytes:
        return "otherBytes";
    }
    return "";
}

Check check(const Source& source, const Script& script, const std::string& scriptName, const InputFile& cg15,
    const cg15::Layout& layout, const cg15::Text21& firmwareName)
{
    Check c;
    const std::vector<Span> spans = spansOf(layout);
    for (const PatchLine& line : script.lines) {
        Landing l;
        l.line = line;
        land(l, spans, layout);
        readOld(l, source, cg15, layout.fileSize);
        c.landings.push_back(std::move(l));
    }
    c.firmware = script.firmware;
    c.expectedFirmware = firmwareValue(firmwareName);
    c.firmwareMatches = script.firmware && !script.firmware->cut && script.firmware->value == c.expectedFirmware;
    c.applyTo = script.applyTo;
    c.forCg15 = script.applyTo && !script.applyTo->cut && script.applyTo->value == "CG15";
    addFaults(c, scriptName);
    return c;
}

std::vector<patch::Edit> editsOf(const Source& source, const Check& check)
{
    std::vector<patch::Edit> edits;
    for (const Landing& l : check.landings) {
        patch::Edit edit { patch::EditKind::StyleTail, 0, l.line.offset, bytesOf(source, l.line) };
        if (l.region == Region::StyleBody) {
            edit.kind = patch::EditKind::StyleBody;
            edit.slot = l.slot;
        } else if (l.region == Region::MultiFont) {
            edit.kind = patch::EditKind::MultiFont;
        } else if (l.region == Region::BlankScreen) {
            edit.kind = patch::EditKind::BlankScreen;
        }
        edits.push_back(std::move(edit));
    }
    sortStably(edits, [](const patch::Edit& a, const patch::Edit& b) { return a.offset < b.offset; });
    return edits;
}

} // namespace tw::fpa
