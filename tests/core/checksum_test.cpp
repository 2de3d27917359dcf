#include "checksum/checksum.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace
{

std::span<const uint8_t> bytesOf(const std::string& s)
{
    return { reinterpret_cast<const uint8_t*>(s.data()), s.size() };
}

struct Known {
    std::string input;
    const char* crc32;
    const char* sha256;
};

// Published test vectors (FIPS 180-4 examples; CRC-32 "check" value).
const std::vector<Known> known {
    { "", "00000000", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
    { "abc", "352441C2", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
    { "123456789", "CBF43926", "15e2b0d3c33891ebb0f1ef609ec419420c20e320ce94c65fbc8c3312448eb225" },
    { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "171A3F5F",
        "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
};

TEST(Checksum, KnownVectors)
{
    for (const Known& k : known) {
        const auto sums = tw::checksum::of(bytesOf(k.input));
        EXPECT_EQ(sums.crc32Hex, k.crc32) << k.input;
        EXPECT_EQ(sums.sha256Hex, k.sha256) << k.input;
    }
}

// Fed in pieces of every awkward size, the figures are those of the whole:
// block boundaries (55, 56, 64 bytes) are where padding goes wrong.
TEST(Checksum, PiecesGiveTheSameFigures)
{
    std::vector<uint8_t> data(1000);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = uint8_t(i * 7 + 3);
    for (size_t length : std::initializer_list<size_t> { 0, 1, 55, 56, 63, 64, 65, 119, 120, 128, 1000 }) {
        const std::span<const uint8_t> whole(data.data(), length);
        const auto expected = tw::checksum::of(whole);
        for (size_t piece : std::initializer_list<size_t> { 1, 3, 63, 64, 65 }) {
            tw::checksum::Crc32 crc;
            tw::checksum::Sha256 sha;
            for (size_t at = 0; at < length; at += piece) {
                const auto part = whole.subspan(at, std::min(piece, length - at));
                crc.add(part);
                sha.add(part);
            }
            EXPECT_EQ(crc.hex(), expected.crc32Hex) << length << "/" << piece;
            EXPECT_EQ(sha.hex(), expected.sha256Hex) << length << "/" << piece;
        }
    }
}

TEST(Checksum, MillionLetters)
{
    const std::string a(1000000, 'a');
    EXPECT_EQ(
        tw::checksum::of(bytesOf(a)).sha256Hex, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

} // namespace
