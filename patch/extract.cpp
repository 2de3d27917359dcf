/*
 * Reads one slot's style body from the CG15 file and packs it with its name as a SpColour file;
 * slots count from 1.
 */
#include "patch/extract.h"

namespace tw::patch
{

ExtractedStyle extractStyle(const InputFile& cg15, const cg15::Contents& contents, int slot)
{
    ExtractedStyle style;
    style.slot = slot;
    style.name = contents.styleName[size_t(slot - 1)];
    cg15.readAt(cg15::styleRecordOf(contents.offsets, slot) + cg15::bodyInRecord, style.body);
    style.file = spcolour::styleBackup(style.name, style.body);
    return style;
}

} // namespace tw::patch
