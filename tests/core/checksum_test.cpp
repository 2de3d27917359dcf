#include "checksum/checksum.h"
#include "checksum/library_sums.h"
#include "checksum/own_sums.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace
{

std::span<const uint8_t> bytesOf(const std::string& s)
{
    return { reinterpret_cast<const uint8_t*>(s.data()), s.size() };
}

// The hex case is part of the expectation: upper case for CRC-32, lower case for SHA-256.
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
    // A million bytes are exactly 15625 blocks of 64, so the padding forms a block of its own.
    const std::string a(1000000, 'a');
    EXPECT_EQ(
        tw::checksum::of(bytesOf(a)).sha256Hex, "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// The page sums with the project's own code, the native builds with zlib
// and Nettle: both must give every figure alike. Lengths around the block
// size and the padding's edge, fed whole and in uneven pieces, over bytes
// that are not all alike.
struct Agreement {
    size_t length;
    size_t piece; // 0: all at once
};

class BothSums : public testing::TestWithParam<Agreement>
{
};

TEST_P(BothSums, GiveTheSameFigures)
{
    const auto [length, piece] = GetParam();
    std::vector<uint8_t> data(length);
    uint32_t x = 0x9E3779B9U;
    for (uint8_t& b : data) {
        x = x * 1664525U + 1013904223U;
        b = uint8_t(x >> 24);
    }
    tw::checksum::own::Crc32 ownCrc;
    tw::checksum::own::Sha256 ownSha;
    tw::checksum::library::Crc32 libraryCrc;
    tw::checksum::library::Sha256 librarySha;
    const size_t step = piece == 0 ? std::max<size_t>(length, 1) : piece;
    for (size_t at = 0; at < length; at += step) {
        const std::span<const uint8_t> part(data.data() + at, std::min(step, length - at));
        ownCrc.add(part);
        ownSha.add(part);
        libraryCrc.add(part);
        librarySha.add(part);
    }
    EXPECT_EQ(ownCrc.value(), libraryCrc.value());
    EXPECT_EQ(ownSha.digest(), librarySha.digest());
}

INSTANTIATE_TEST_SUITE_P(Checksum, BothSums,
    testing::Values(Agreement { 0, 0 }, Agreement { 1, 0 }, Agreement { 55, 0 }, Agreement { 56, 0 },
        Agreement { 63, 0 }, Agreement { 64, 0 }, Agreement { 65, 0 }, Agreement { 119, 0 }, Agreement { 120, 0 },
        Agreement { 4096, 0 }, Agreement { 1000, 7 }, Agreement { 1000, 64 }, Agreement { 100000, 4099 },
        Agreement { (size_t(1) << 20) + 3, 65536 }),
    [](const testing::TestParamInfo<Agreement>& named) {
        return std::to_string(named.param.length) + "_by_" + std::to_string(named.param.piece);
    });

} // namespace
