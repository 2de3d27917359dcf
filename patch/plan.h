#pragma once

#include "cg15/layout.h"
#include "patch/multifont.h"
#include "spcolour/spcolour.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw::patch
{

enum class EditKind { StyleBody, StyleTail, StyleName, MultiFont, BlankScreen };

// One run of bytes the patch puts in place of the bytes found at `offset`.
struct Edit {
    EditKind kind;
    int slot = 0; // 1..6 for the style edits, 0 otherwise
    int64_t offset = 0;
    std::vector<uint8_t> bytes;
    int64_t end() const { return offset + int64_t(bytes.size()); }
};

// What a loaded slot brings to a patch.
struct SlotInput {
    spcolour::Body body {};
    std::string newName; // raw bytes of the SpColour file's style name
};

struct PlanInputs {
    cg15::Offsets offsets;
    std::array<std::optional<SlotInput>, cg15::slotCount> slots;
    bool storeNames = true;
    std::optional<multifont::Data> multiFont; // present when the MultiFont patch is on
    bool blankScreen = false;
};

// The edits of a patch, in ascending order of offset. A pure function: the
// in-place patch, the FPA script and the previews all start from it.
std::vector<Edit> buildPlan(const PlanInputs& in);

// The 21 bytes a style name takes in its name entry.
std::array<uint8_t, cg15::storedNameWriteLength> nameEntryBytes(const std::string& name);

// Words for people, in their language ("style body"), and a stable key for
// scripts ("styleBody").
const char* describe(EditKind kind);
const char* keyOf(EditKind kind);

} // namespace tw::patch
