#pragma once

// What a patched CG15 file holds against its original, slot by slot and
// option by option, and whether any byte a patch may not change differs:
// the report of verify, and of a patch asked to check what it wrote.

#include "cg15/layout.h"
#include "commands/names.h"
#include "patch/verify.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tw::commands
{

struct SlotVerdict {
    int slot = 0;
    bool bodyChanged = false;
    std::string oldBodyCrc32, newBodyCrc32;
    std::vector<Name> matches; // the given SpColour files whose style body the patched file holds
    bool tailChanged = false;
    std::vector<uint8_t> oldTail, newTail;
    bool nameChanged = false;
    Name oldName, newName; // the name entries' text (empty: no stored name, the default shows)
    bool changed() const { return bodyChanged || tailChanged || nameChanged; }
};

struct Verdict {
    Name patched;
    Name original;
    int64_t sizePatched = 0;
    int64_t sizeOriginal = 0;
    std::array<SlotVerdict, cg15::slotCount> slots;
    bool multiFontChanged = false;
    std::string oldMultiFontCrc32, newMultiFontCrc32;
    bool blankScreenChanged = false;
    std::vector<uint8_t> oldBlankScreen, newBlankScreen;
    // Over the shared length: bytes outside every region a patch may change.
    int64_t outsideBytes = 0;
    std::vector<patch::Run> outsideRuns; // the first of them
    int64_t outsideRunCount = 0;
    bool sizesDiffer() const { return sizePatched != sizeOriginal; }
    // The files differ only where a patch may change them.
    bool clean() const { return outsideBytes == 0 && !sizesDiffer(); }
    // One line on where the files differ beyond what a patch may change;
    // empty when clean().
    std::string fault() const;
};

} // namespace tw::commands
