// Any bytes as a SpColour file: a short file fails, anything else yields a
// name and body that a style backup of them gives back.
#include "fileio/error.h"
#include "scratch.h"
#include "spcolour/spcolour.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tw;
    const std::string path = fuzz::writeScratch("in.sch", data, size);
    spcolour::Style style;
    try {
        style = spcolour::readStyle(InputFile::open(path));
    } catch (const Error&) {
        if (size >= spcolour::fileLength)
            std::abort(); // a long enough file must load
        return 0;
    }
    if (size < spcolour::fileLength || style.name.size() > 21 || style.name.find('\0') != std::string::npos)
        std::abort();
    if (!std::equal(style.slotData.begin(), style.slotData.end(), data + spcolour::separatorOffset))
        std::abort();
    // A backup of this style reads back as the same body and (up to the 20
    // bytes a style name keeps) the same name.
    const cg15::Text21 name = cg15::textFieldOf(style.name);
    const auto backup = spcolour::styleBackup(name, style.body());
    if (!spcolour::hasSignature(backup) || spcolour::styleNameOf(backup) != cg15::textOf(name))
        std::abort();
    if (!std::equal(backup.begin() + spcolour::bodyOffset, backup.end(), data + spcolour::bodyOffset))
        std::abort();
    return 0;
}
