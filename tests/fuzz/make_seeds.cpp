// Writes the seed corpora of the fuzzers from the tests' own file builders:
//   make_seeds FOLDER   (makes FOLDER/cg15, FOLDER/spcolour, FOLDER/patch, FOLDER/fpa)
#include "support/builders.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using fixtures::Bytes;

namespace
{

void write(const fs::path& folder, const std::string& name, const Bytes& bytes)
{
    fs::create_directories(folder);
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

Bytes patchInput(uint8_t flags, uint8_t more, const Bytes& style, const Bytes& cg15)
{
    Bytes in { flags, more };
    in.insert(in.end(), style.begin(), style.end());
    const Bytes mf = fixtures::multiFont();
    in.insert(in.end(), mf.begin(), mf.end());
    in.insert(in.end(), cg15.begin(), cg15.end());
    return in;
}

} // namespace

int main(int argc, char* argv[])
{
    const fs::path root = argc > 1 ? argv[1] : "corpus";
    fixtures::Cg15Shape named;
    named.names = { "One", "", "Three", "", "", "Twenty_Characters_Ok" };
    fixtures::Cg15Shape tight;
    tight.nameTableOffset = tight.styleTableOffset + 1584;
    tight.blankScreenOffset = tight.nameTableOffset + 448;
    tight.size = size_t(tight.blankScreenOffset) + 1;
    fixtures::Cg15Shape small;
    small.styleTableOffset = 200;
    small.nameTableOffset = 1800;
    small.blankScreenOffset = 2300;
    small.size = 2400;

    write(root / "cg15", "default", fixtures::cg15());
    write(root / "cg15", "named", fixtures::cg15(named));
    write(root / "cg15", "tight", fixtures::cg15(tight));
    write(root / "spcolour", "valid", fixtures::spColour("Ocean & Sky", 0x7F));
    write(root / "spcolour", "long-name", fixtures::spColour("ABCDEFGHIJKLMNOPQRSTU"));
    write(root / "spcolour", "short", fixtures::spColour("Short", 0, 200));
    const Bytes style = fixtures::spColour("Fresh", 0x33);
    write(root / "patch", "one-slot", patchInput(0x04, 0x02, style, fixtures::cg15(small)));
    write(root / "patch", "all-options", patchInput(0xFF, 0xFF, style, fixtures::cg15(small)));
    write(root / "patch", "named-tight", patchInput(0x61, 0x06, style, fixtures::cg15(tight)));
    const std::string header = "; Works only on RSA unprotected firmwares\r\n\r\n[Patch_Info]\r\n\r\n"
                               "Firmware=TW_TEST_01\r\n\r\nDescription=Colour Style Patch\r\n\r\n"
                               "ApplyTo=CG15\r\n\r\n[Patch_Code]\r\n";
    const auto script = [](const std::string& text) { return Bytes(text.begin(), text.end()); };
    write(root / "fpa", "written", script(header + "408:" + std::string(504, '7') + "\r\n\r\nC86:00"));
    write(root / "fpa", "hand-edited",
        script("\xEF\xBB\xBF; mine\n[patch_info]\nFirmware = x \nColour=1\n[Patch_Code]\n 408 : aabb \n\nc86:ff\n"));
    write(root / "fpa", "two-lines", script(header + "408:0A0B0C\r\n40B:0D\r\n"));
    return 0;
}
