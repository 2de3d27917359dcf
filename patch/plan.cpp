#include "patch/plan.h"

#include "texts/catalog.h"

#include <algorithm>

namespace tw::patch
{

std::array<uint8_t, cg15::storedNameWriteLength> nameEntryBytes(const std::string& name)
{
    std::array<uint8_t, cg15::storedNameWriteLength> bytes {};
    std::copy_n(name.begin(), std::min(name.size(), bytes.size()), bytes.begin());
    return bytes;
}

std::vector<Edit> buildPlan(const PlanInputs& in)
{
    using namespace cg15;
    std::vector<Edit> plan;
    for (int slot = 1; slot <= slotCount; ++slot) {
        const auto& s = in.slots[size_t(slot - 1)];
        if (!s)
            continue;
        const int64_t record = styleRecordOf(in.offsets, slot);
        plan.push_back({ EditKind::StyleBody, slot, record + bodyInRecord, { s->body.begin(), s->body.end() } });
        plan.push_back({ EditKind::StyleTail, slot, record + tailInRecord, std::vector<uint8_t>(tailLength, 0) });
    }
    if (in.storeNames) {
        for (int slot = 1; slot <= slotCount; ++slot) {
            const auto& s = in.slots[size_t(slot - 1)];
            if (!s)
                continue;
            const auto bytes = nameEntryBytes(s->newName);
            plan.push_back(
                { EditKind::StyleName, slot, nameEntryOf(in.offsets, slot), { bytes.begin(), bytes.end() } });
        }
    }
    if (in.multiFont)
        plan.push_back(
            { EditKind::MultiFont, 0, multiFontAreaOf(in.offsets), { in.multiFont->begin(), in.multiFont->end() } });
    if (in.blankScreen)
        plan.push_back({ EditKind::BlankScreen, 0, in.offsets.blankScreenOffset, { 0 } });
    return plan;
}

namespace
{

// Each kind's key for scripts and its words for people.
struct EditKindNames {
    EditKind kind;
    const char* key;
    words::Text words;
};
constexpr EditKindNames editKindNames[] = {
    { EditKind::StyleBody, "styleBody", words::N_("style body") },
    { EditKind::StyleTail, "styleTail", words::N_("style tail") },
    { EditKind::StyleName, "styleName", words::N_("style name") },
    { EditKind::MultiFont, "multiFont", words::N_("MultiFont") },
    { EditKind::BlankScreen, "blankScreen", words::N_("Blank Screen") },
};

const EditKindNames& namesOf(EditKind kind)
{
    return *std::find_if(
        std::begin(editKindNames), std::end(editKindNames), [kind](const EditKindNames& n) { return n.kind == kind; });
}

} // namespace

const char* describe(EditKind kind)
{
    return words::tr(namesOf(kind).words);
}

const char* keyOf(EditKind kind)
{
    return namesOf(kind).key;
}

} // namespace tw::patch
