#include "patch/multifont.h"

#include "fileio/error.h"
#include "fileio/file.h"

namespace tw::multifont
{

bool hasSignature(const InputFile& file)
{
    try {
        std::array<uint8_t, signatureLength> head {};
        file.readAt(0, head);
        return head[0] == 'M' && head[5] == 'F' && head[9] == 'D';
    } catch (const Error&) {
        return false;
    }
}

bool isAvailable(const std::string& path)
{
    if (!isRegularFile(path))
        return false;
    try {
        return hasSignature(InputFile::open(path));
    } catch (const Error&) {
        return false;
    }
}

Data readData(const InputFile& file)
{
    Data data {};
    file.readAt(dataOffset, data);
    return data;
}

Data readData(const std::string& path)
{
    return readData(InputFile::open(path));
}

} // namespace tw::multifont
