// One input, split into the options, a SpColour file, a MultiFont file and
// a CG15 file, taken from loading to the patched file and the FPA script:
//   byte 0   slots 1..6 loaded (bits 0-5), store names (bit 6), Blank Screen (bit 7)
//   byte 1   MultiFont (bit 0), keep a .Bak (bit 1), style backups of slots 1..6 (bits 2-7)
//   304      the SpColour file every loaded slot takes
//   240      the MultiFont data file
//   rest     the CG15 file
// Checks: a patched file has the input's length and differs only inside the
// planned edits; a refused or failed patch leaves the CG15 file as it was and
// no file under a final name; a script has its 17 header lines, patch lines
// only, and CR LF where required.
#include "cg15/cg15_file.h"
#include "fileio/error.h"
#include "patch/fpa.h"
#include "patch/in_place.h"
#include "patch/plan_fit.h"
#include "scratch.h"

#include <algorithm>
#include <cstdlib>

namespace
{

using namespace tw;

constexpr size_t optionsLength = 2;
constexpr size_t multiFontFileLength = 240;

void check(bool holds)
{
    if (!holds)
        std::abort();
}

bool isPatchLine(const std::string& line)
{
    const auto colon = line.find(':');
    if (colon == std::string::npos || colon < 2 || (line.size() - colon - 1) % 2 != 0 || line.size() == colon + 1)
        return false;
    const auto hexDigit = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); };
    return std::all_of(line.begin(), line.begin() + long(colon), hexDigit)
        && std::all_of(line.begin() + long(colon) + 1, line.end(), hexDigit);
}

void checkScript(const std::string& script, bool blankScreen)
{
    // Every line break is CR LF; a CR stands nowhere else.
    for (size_t i = 0; i < script.size(); ++i) {
        if (script[i] == '\n')
            check(i > 0 && script[i - 1] == '\r');
        if (script[i] == '\r')
            check(i + 1 < script.size() && script[i + 1] == '\n');
    }
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        const auto end = script.find("\r\n", from);
        lines.push_back(script.substr(from, end == std::string::npos ? std::string::npos : end - from));
        if (end == std::string::npos)
            break;
        from = end + 2;
    }
    check(lines.size() >= 18);
    check(lines[0] == "; Works only on RSA unprotected firmwares" && lines[16] == "[Patch_Code]");
    check(lines[8].rfind("Firmware=", 0) == 0 && lines[14] == "ApplyTo=CG15");
    for (size_t i = 17; i < lines.size(); ++i)
        check(lines[i].empty() || isPatchLine(lines[i]));
    check(blankScreen ? lines.back().size() > 3 && lines.back().ends_with(":00") : lines.back().empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const size_t head = optionsLength + spcolour::fileLength + multiFontFileLength;
    if (size < head)
        return 0;
    fuzz::clearScratch();
    const uint8_t slots = data[0] & 0x3F, styleBackups = data[1] >> 2;
    const bool storeNames = data[0] & 0x40, blankScreen = data[0] & 0x80;
    const bool multiFont = data[1] & 1, backup = data[1] & 2;
    const fuzz::Bytes original(data + head, data + size);
    const std::string path = fuzz::writeScratch("fw.smg", original.data(), original.size());
    fuzz::writeScratch("s.sch", data + optionsLength, spcolour::fileLength);
    fuzz::writeScratch("mf.data", data + optionsLength + spcolour::fileLength, multiFontFileLength);
    const std::vector<std::string> inputs { "fw.smg", "mf.data", "s.sch" };

    std::optional<InputFile> file;
    cg15::Contents contents;
    try {
        file = InputFile::open(path);
        if (!cg15::checkMarker(*file).present())
            return 0;
        contents = cg15::readContents(*file);
    } catch (const Error&) {
        check(fuzz::scratchNames() == inputs); // a refused load writes nothing
        return 0;
    }
    const spcolour::Style style = spcolour::readStyle(InputFile::open("s.sch"));
    if (!style.signatureOk || slots == 0)
        return 0;

    patch::PlanInputs in;
    in.offsets = contents.offsets;
    for (int k = 0; k < cg15::slotCount; ++k) {
        if (slots & (1 << k))
            in.slots[size_t(k)] = patch::SlotInput { style.body(), style.name };
    }
    in.storeNames = storeNames;
    if (multiFont)
        in.multiFont = multifont::readData("mf.data");
    in.blankScreen = blankScreen;
    const std::vector<patch::Edit> plan = patch::buildPlan(in);
    checkScript(fpa::script(contents.firmwareName, plan), blankScreen);

    auto request = patch::requestFor(*file, path, file->identity(), cg15::layoutOf(contents, file->size()), plan);
    request.backupCg15 = backup;
    for (int k = 0; k < cg15::slotCount; ++k) {
        if ((slots & styleBackups) & (1 << k))
            request.styleBackups[size_t(k)] = contents.styleName[size_t(k)];
    }
    try {
        check(patch::patchInPlace(request).outcome == tw::Replacement::Ending::Done);
    } catch (const Error&) {
        // Refused (layout) or stopped (a style name that is no file name):
        // the firmware file is untouched and nothing partial is left.
        check(fuzz::readScratch("fw.smg") == original);
        for (const std::string& name : fuzz::scratchNames())
            check(!name.ends_with(".part") && name != "fw.tmp");
        return 0;
    }
    // Patched: the plan fits, so the script's command takes it too.
    patch::checkPlanFits(cg15::layoutOf(contents, int64_t(original.size())), plan);
    fuzz::Bytes expected = original;
    for (const patch::Edit& e : plan)
        std::copy(e.bytes.begin(), e.bytes.end(), expected.begin() + e.offset);
    check(fuzz::readScratch("fw.smg") == expected);
    if (backup)
        check(fuzz::readScratch("fw.Bak") == original);
    return 0;
}
