// Writes the fixtures of the page's case table (tests/web/cases.js) into a
// folder, from the tests' own builders, so that the command line and the
// WebAssembly module are run on the very same bytes.
#include "support/builders.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace
{

void put(const std::string& folder, const std::string& name, const fixtures::Bytes& bytes)
{
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void putText(const std::string& folder, const std::string& name, const std::string& text)
{
    put(folder, name, fixtures::Bytes(text.begin(), text.end()));
}

// A patch line that writes `length` bytes of `byte` at `offset`, in hex.
std::string patchLine(const char* offset, size_t length, const char* byte)
{
    std::string line = std::string(offset) + ":";
    for (size_t i = 0; i < length; ++i)
        line += byte;
    return line;
}

// FPA scripts for default.smg, as people edit them by hand: LF line ends,
// lower-case hex, comments, spaces around "=" and ":". One suits the file
// (slots 1 and 3, whole); one is made for another firmware and writes over
// the header too; one is malformed (an odd number of hex digits).
void putScripts(const std::string& folder)
{
    const std::string info = "; made by hand\n[Patch_Info]\nDescription = Two slots\nApplyTo=CG15\n";
    putText(folder, "two-slots.fpa",
        info + "Firmware = TW_TEST_01\n\n[Patch_Code]\n" + patchLine("408", 252, "2a") + "\n"
            + patchLine("618", 252, "5c") + "\n");
    putText(folder, "other-firmware.fpa",
        info + "Firmware=OTHER_FW_09\n[Patch_Code]\n" + patchLine("0010", 4, "ff") + "\n" + patchLine("408", 252, "2a")
            + "\n");
    putText(folder, "malformed.fpa", info + "Firmware=TW_TEST_01\n[Patch_Code]\n408:2a2a2\n");
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s FOLDER [SIZE of a big CG15 file for benchmarks]\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    put(folder, "default.smg", fixtures::cg15());

    fixtures::Cg15Shape named;
    named.firmwareName = "fw_caf\xE9_02";
    named.names = { "Caf\xE9 Cr\xE8me", "", "Night", "", "\xC6gir", "" };
    put(folder, "named.smg", fixtures::cg15(named));

    fixtures::Cg15Shape accents; // names that the page's file system would read as one
    accents.names = { "\xC6gir", "\xC6'ir", "", "", "", "" };
    put(folder, "accents.smg", fixtures::cg15(accents));

    fixtures::Cg15Shape twins;
    twins.names = { "Twin", "", "Twin", "", "", "" };
    put(folder, "same-names.smg", fixtures::cg15(twins));

    fixtures::Cg15Shape caseTwins; // names alike but for case, which some systems ignore
    caseTwins.names = { "Twin", "TWIN", "", "", "", "" };
    put(folder, "case-names.smg", fixtures::cg15(caseTwins));

    fixtures::Cg15Shape awkward; // style backups named as some browsers and systems refuse or change
    awkward.names = { ".", ".Dn7c", " Moto", "CON", "a:b?", "x~" };
    put(folder, "awkward-names.smg", fixtures::cg15(awkward));

    fixtures::Cg15Shape notCg15;
    notCg15.marker = "DRM";
    put(folder, "not-cg15.smg", fixtures::cg15(notCg15));

    fixtures::Cg15Shape overlapping; // name table over slot 1's style body
    overlapping.nameTableOffset = overlapping.styleTableOffset + 200;
    put(folder, "broken-layout.smg", fixtures::cg15(overlapping));

    const char* styleNames[] = { "Sunset", "Forest", "Ocean Deep", "Ros\xE9", "Slate", "Amber" };
    for (int k = 0; k < 6; ++k)
        put(folder, "style" + std::to_string(k + 1) + ".sch", fixtures::spColour(styleNames[k], uint8_t(0x21 + k)));
    put(folder, "pattern.sch", fixtures::spColour("Pattern", 0, 320));
    put(folder, "not-spcolour.sch", fixtures::spColour("Lower", 0x33, 304, "sch"));
    put(folder, "short.sch", fixtures::spColour("Short", 0x44, 200));
    put(folder, "MultiFontInfo.Data", fixtures::multiFont());
    putScripts(folder);

    if (argc == 3) {
        fixtures::Cg15Shape big;
        big.size = std::stoul(argv[2]);
        put(folder, "big.smg", fixtures::cg15(big));
    }
    return 0;
}
