#include "spcolour/spcolour.h"

#include "fileio/error.h"

#include <algorithm>
#include <cerrno>

namespace tw::spcolour
{

bool hasSignature(std::span<const uint8_t> header)
{
    return header.size() > 5 && header[1] == 'S' && header[3] == 'C' && header[5] == 'H';
}

std::string styleNameOf(std::span<const uint8_t> header)
{
    std::string name;
    for (int cell = 0; cell < nameCells; ++cell) {
        const uint8_t c = header[size_t(nameFieldOffset) + 2 * size_t(cell)];
        if (c == 0)
            break;
        name.push_back(char(c));
    }
    return name;
}

Body bodyOf(const SlotData& slotData)
{
    Body b {};
    std::copy(slotData.begin() + 1, slotData.end(), b.begin());
    return b;
}

Style readStyle(const InputFile& file)
{
    std::array<uint8_t, fileLength> bytes {};
    file.readAt(0, bytes);
    Style style;
    const std::span<const uint8_t> header(bytes.data(), headerLength);
    style.signatureOk = hasSignature(header);
    style.name = styleNameOf(header);
    std::copy(bytes.begin() + separatorOffset, bytes.end(), style.slotData.begin());
    return style;
}

std::array<uint8_t, fileLength> styleBackup(const cg15::Text21& oldName, std::span<const uint8_t> oldBody)
{
    std::array<uint8_t, fileLength> out {};
    std::copy(head.begin(), head.end(), out.begin());
    for (int cell = 0; cell < nameCells; ++cell)
        out[size_t(nameFieldOffset) + 2 * size_t(cell)] = oldName[size_t(cell)];
    out[separatorOffset] = separator;
    std::copy_n(oldBody.begin(), std::min<size_t>(oldBody.size(), cg15::bodyLength), out.begin() + bodyOffset);
    return out;
}

namespace
{

// The page's in-memory file system (WebAssembly) reads every file name as
// UTF-8 and turns each byte above 0x7F into the same replacement character,
// so two style names could meet in one file there. On that platform a name
// is written as its Latin-1 text; elsewhere the bytes are the name.
std::string platformFileName(std::string bytes)
{
#ifdef __EMSCRIPTEN__
    std::string text;
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            text += byte;
        } else {
            text += char(0xC0 | (c >> 6));
            text += char(0x80 | (c & 0x3F));
        }
    }
    return text;
#else
    return bytes;
#endif
}

} // namespace

std::string styleBackupFileName(const cg15::Text21& oldName)
{
    const std::string name = cg15::textOf(oldName) + ".sch";
    if (name.find('/') != std::string::npos)
        throw Error::cannotCreate(name, EINVAL);
    return platformFileName(name);
}

} // namespace tw::spcolour
