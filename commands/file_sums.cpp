#include "commands/file_sums.h"

#include "checksum/checksum.h"

#include <vector>

namespace tw::commands
{

FileSums sumsOfFile(const std::string& path)
{
    return onFile(path, [&] {
        const InputFile file = InputFile::open(path);
        FileSums sums;
        sums.size = file.size();
        std::vector<uint8_t> buffer(size_t(256 * 1024));
        checksum::Crc32 crc;
        checksum::Sha256 sha;
        for (int64_t at = 0; at < sums.size; at += int64_t(buffer.size())) {
            const auto piece
                = std::span(buffer).first(size_t(std::min<int64_t>(int64_t(buffer.size()), sums.size - at)));
            file.readAt(at, piece);
            crc.add(piece);
            sha.add(piece);
        }
        sums.crc32 = crc.hex();
        sums.sha256 = sha.hex();
        return sums;
    });
}

std::string sha256OfFile(const std::string& path)
{
    return sumsOfFile(path).sha256;
}

std::string bodyCrc32(std::span<const uint8_t> body)
{
    checksum::Crc32 crc;
    crc.add(body);
    return crc.hex();
}

std::array<std::string, cg15::slotCount> bodyCrc32s(const Cg15File& cg15)
{
    std::array<std::string, cg15::slotCount> sums;
    for (int k = 1; k <= cg15::slotCount; ++k) {
        const int64_t at = cg15::styleRecordOf(cg15.contents.offsets, k) + cg15::bodyInRecord;
        if (at + cg15::bodyLength > cg15.identity.size)
            continue;
        spcolour::Body body {};
        onFile(cg15.path, [&] { cg15.file.readAt(at, body); });
        sums[size_t(k - 1)] = bodyCrc32(body);
    }
    return sums;
}

} // namespace tw::commands
