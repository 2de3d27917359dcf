#include "patch/multifont.h"

#include "fileio/error.h"
#include "fileio/file.h"

namespace tw::multifont {

bool isAvailable(const std::string& path)
{
    if (!isRegularFile(path))
        return false;
    try {
        const InputFile file = InputFile::open(path);
        std::array<uint8_t, signatureLength> head{};
        file.readAt(0, head);
        return head[0] == 'M' && head[5] == 'F' && head[9] == 'D';
    } catch (const Error&) {
        return false;
    }
}

Data readData(const std::string& path)
{
    const InputFile file = InputFile::open(path);
    Data data{};
    file.readAt(dataOffset, data);
    return data;
}

}  // namespace tw::multifont
