#include "patch/fpa.h"

#include "fileio/attributes.h"
#include "fileio/error.h"
#include "fileio/file.h"
#include "patch/fpa_reader.h"
#include "patch/fpa_undo.h"
#include "patch/patch_errors.h"
#include "patch/plan_fit.h"

#include <algorithm>

namespace tw::fpa
{
namespace
{

constexpr const char* lineEnd = "\r\n";

bool has(const std::vector<patch::Edit>& plan, patch::EditKind kind)
{
    return std::any_of(plan.begin(), plan.end(), [kind](const patch::Edit& e) { return e.kind == kind; });
}

// Upper-cases a..z only. A control byte would end the line or start a new
// one in the script, so it is shown as "?".
std::string firmwareLineText(const cg15::Text21& name)
{
    std::string text = cg15::textOf(name);
    // The cast matters where char is signed: 0xE9 would compare as -23, fall below 0x20 and turn
    // into "?". As 233 it passes unchanged.
    for (char& c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        else if (uint8_t(c) < 0x20)
            c = '?';
    }
    return text;
}

std::string patchLine(const patch::Edit& edit)
{
    // The edit's bytes follow the colon with nothing between them, hence the width of 2 passed for
    // each.
    std::string line = cg15::hex(uint64_t(edit.offset)) + ":";
    for (uint8_t b : edit.bytes)
        line += cg15::hex(b, 2);
    return line;
}

} // namespace

std::string firmwareValue(const cg15::Text21& firmwareName)
{
    return firmwareLineText(firmwareName);
}

std::string fileName(bool multiFont, bool blankScreen)
{
    // Both flags set give "ColourStyle+Multifont+BlankScreen.fpa"; neither gives
    // "ColourStyle.fpa".
    return std::string("ColourStyle") + (multiFont ? "+Multifont" : "") + (blankScreen ? "+BlankScreen" : "") + ".fpa";
}

std::string script(const cg15::Text21& firmwareName, const std::vector<patch::Edit>& plan)
{
    using patch::EditKind;
    const bool multiFont = has(plan, EditKind::MultiFont);
    const bool blankScreen = has(plan, EditKind::BlankScreen);
    const std::string description = std::string("Colour Style Patch") + (multiFont ? " + MultiFont Patch" : "")
        + (blankScreen ? " + Blank Screen Patch" : "");
    const std::string header[] = {
        "; Works only on RSA unprotected firmwares",
        "",
        "; Apply By FlashBackup v3.02",
        "",
        "[Patch_Info]",
        "",
        "RequiredPatcher=3.02",
        "",
        "Firmware=" + firmwareLineText(firmwareName),
        "",
        "Description=" + description,
        "",
        "Author=Zedevevid CG15 Patch Program",
        "",
        "ApplyTo=CG15",
        "",
        "[Patch_Code]",
    };
    std::string out;
    for (const std::string& line : header)
        out += line + lineEnd;
    for (const patch::Edit& edit : plan) {
        switch (edit.kind) {
        case EditKind::StyleBody:
            out += patchLine(edit) + lineEnd;
            break;
        case EditKind::MultiFont:
            out += lineEnd + patchLine(edit) + lineEnd;
            break;
        // This relies on the plan keeping the Blank Screen edit last, since a style line after it
        // would run on in the same line. Without this edit the script ends with a line end.
        case EditKind::BlankScreen:
            out += lineEnd + patchLine(edit);
            break; // the last line has no end
        case EditKind::StyleTail:
        case EditKind::StyleName:
            break;
        }
    }
    return out;
}

std::string write(const cg15::Layout& layout, const cg15::Text21& firmwareName, const std::vector<patch::Edit>& plan,
    const std::string& folder, std::span<const FileIdentity> inputs, const InputFile* undoFrom)
{
    patch::checkPlanFits(layout, plan);
    std::string name = fileName(has(plan, patch::EditKind::MultiFont), has(plan, patch::EditKind::BlankScreen));
    name = inFolder(folder, name);
    const std::string text = script(firmwareName, plan);
    Outputs outputs;
    for (const FileIdentity& input : inputs)
        outputs.addInput(input);
    const std::span<const uint8_t> bytes { reinterpret_cast<const uint8_t*>(text.data()), text.size() };
    outputs.stage(name, readableAsTheUmaskAllows).write(bytes);
    if (undoFrom != nullptr) {
        const Source source = sourceOf(bytes);
        const std::string undo = inFolder(folder, undoFileName(name));
        stageUndo(outputs, undo, source, read(source, name), name, *undoFrom);
    }
    outputs.commit();
    return name;
}

} // namespace tw::fpa
