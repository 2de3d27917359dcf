// Any bytes as a CG15 file: the load either fails with one of its errors or
// yields fields that keep their shape.
#include "cg15/cg15_file.h"
#include "fileio/error.h"
#include "scratch.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace tw;
    const std::string path = fuzz::writeScratch("in.smg", data, size);
    try {
        const InputFile file = InputFile::open(path);
        if (!cg15::checkMarker(file).present())
            return 0;
        const cg15::Contents c = cg15::readContents(file);
        if (c.firmwareName[19] != 0 || c.firmwareName[20] != 0)
            std::abort();
        for (int k = 0; k < cg15::slotCount; ++k) {
            if (c.styleName[size_t(k)][20] != 0 || c.styleName[size_t(k)][0] == 0 || c.stringId[size_t(k)].size() != 4)
                std::abort();
        }
        if (c.offsets.styleTableOffset < 192 || c.offsets.nameTableOffset < 0 || c.offsets.blankScreenOffset < 12)
            std::abort();
    } catch (const Error&) {
        // A short file or a bad pointer: refused, as it should be.
    }
    return 0;
}
