/*
 * Computes CRC-32 and SHA-256 over bytes that arrive in pieces of any length, keeping the state
 * between calls. The CRC needs only its 32-bit register, while SHA-256 also holds back bytes until
 * a block of 64 is full. Finishing a SHA-256 sends the padding through the same add as the data,
 * which changes the state, so the digest can be taken only once. Reading the CRC changes nothing,
 * and adding may go on afterwards.
 */
#include "checksum/own_sums.h"

#include <algorithm>
#include <cstring>

namespace tw::checksum::own
{
namespace
{

// The reflected CRC-32 of IEEE 802.3 (polynomial 0xEDB88320), eight bytes
// at a time: table k gives the effect of a byte followed by k zero bytes.
constexpr std::array<std::array<uint32_t, 256>, 8> crcTables = [] {
    std::array<std::array<uint32_t, 256>, 8> tables {};
    for (uint32_t n = 0; n < 256; ++n) {
        uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320U ^ (c >> 1) : c >> 1;
        tables[0][n] = c;
    }
    // Each entry extends the one in the table before it by a zero byte. This needs a second pass
    // because the lookup can land anywhere in table 0, which must be complete by then.
    for (uint32_t n = 0; n < 256; ++n) {
        for (size_t k = 1; k < 8; ++k)
            tables[k][n] = (tables[k - 1][n] >> 8) ^ tables[0][tables[k - 1][n] & 0xFF];
    }
    return tables;
}();

constexpr std::array<uint32_t, 64> roundConstants { 0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b,
    0x59f111f1, 0x923f82a4, 0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc,
    0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1,
    0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116, 0x1e376c08,
    0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3, 0x748f82ee, 0x78a5636f, 0x84c87814,
    0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2 };

// The count must lie in 1..31, as a count of 0 would shift by 32, which is undefined for a 32-bit
// value.
constexpr uint32_t rotr(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

} // namespace

void Crc32::add(std::span<const uint8_t> bytes)
{
    const auto& t = crcTables;
    uint32_t c = state_;
    const uint8_t* p = bytes.data();
    size_t n = bytes.size();
    for (; n >= 8; n -= 8, p += 8) {
        // The register is folded into the first four bytes, joined low byte first whatever the
        // machine's byte order. Byte p[0] has seven more after it in the group and so uses table
        // 7, down to p[7], which uses table 0.
        const uint32_t low = c ^ (uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
        c = t[7][low & 0xFF] ^ t[6][(low >> 8) & 0xFF] ^ t[5][(low >> 16) & 0xFF] ^ t[4][low >> 24] ^ t[3][p[4]]
            ^ t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
    }
    // The up to seven bytes left over go one at a time, with the same result as the grouped steps.
    for (; n > 0; --n, ++p)
        c = t[0][(c ^ *p) & 0xFF] ^ (c >> 8);
    state_ = c;
}

Sha256::Sha256()
    : h_ { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 }
{
}

// The block must have 64 readable bytes. Its words are read high byte first, and the result is
// added into h_, so blocks must come in message order.
void Sha256::compress(const uint8_t* block)
{
    std::array<uint32_t, 64> w {};
    for (size_t i = 0; i < 16; ++i)
        w[i] = uint32_t(block[4 * i]) << 24 | uint32_t(block[4 * i + 1]) << 16 | uint32_t(block[4 * i + 2]) << 8
            | uint32_t(block[4 * i + 3]);
    // Each new word is built from earlier ones, the nearest two places back, so the schedule has
    // to be filled upwards.
    for (size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = rotr(w[i - 15], 7) ^ rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = rotr(w[i - 2], 17) ^ rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = h_[0];
    uint32_t b = h_[1];
    uint32_t c = h_[2];
    uint32_t d = h_[3];
    uint32_t e = h_[4];
    uint32_t f = h_[5];
    uint32_t g = h_[6];
    uint32_t h = h_[7];
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t t1
            = h + (rotr(e, 6) ^ rotr(e, 11) ^ rotr(e, 25)) + ((e & f) ^ (~e & g)) + roundConstants[i] + w[i];
        const uint32_t t2 = (rotr(a, 2) ^ rotr(a, 13) ^ rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        // The values move along from h backwards, so that each is copied before it is overwritten;
        // t1 and t2 already hold what is needed of the old ones.
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
    h_[4] += e;
    h_[5] += f;
    h_[6] += g;
    h_[7] += h;
}

void Sha256::add(std::span<const uint8_t> bytes)
{
    // An empty run (an empty file's) may have no address at all, which the
    // copies below must not be given.
    if (bytes.empty())
        return;
    total_ += bytes.size();
    size_t at = 0;
    if (pendingSize_ > 0) {
        // With 60 bytes pending and 10 arriving, 4 complete the block and the other 6 become the
        // new pending bytes.
        const size_t take = std::min(bytes.size(), pending_.size() - pendingSize_);
        std::memcpy(pending_.data() + pendingSize_, bytes.data(), take);
        pendingSize_ += take;
        at = take;
        // Without this return, the end of the method would set pendingSize_ to 0 and lose the
        // bytes just gathered.
        if (pendingSize_ < pending_.size())
            return;
        compress(pending_.data());
        pendingSize_ = 0;
    }
    for (; at + 64 <= bytes.size(); at += 64)
        compress(bytes.data() + at);
    std::memcpy(pending_.data(), bytes.data() + at, bytes.size() - at);
    pendingSize_ = bytes.size() - at;
}

std::array<uint8_t, 32> Sha256::digest()
{
    // The message length must be taken before padding, because the add calls below also increase
    // total_.
    const uint64_t bits = total_ * 8;
    static constexpr uint8_t one = 0x80;
    static constexpr std::array<uint8_t, 64> zeros {};
    add({ &one, 1 });
    // The zeros bring the pending bytes to 56, leaving eight for the length. A 3-byte message has
    // 4 pending after the 0x80 and gets 52 zeros; a 60-byte one has 61 and gets 59, which run on
    // into another block.
    add({ zeros.data(), (pendingSize_ <= 56 ? 56 - pendingSize_ : 120 - pendingSize_) });
    std::array<uint8_t, 8> length {};
    for (size_t i = 0; i < 8; ++i)
        length[i] = uint8_t(bits >> (56 - 8 * i));
    // These eight bytes complete the last block, so add compresses it and h_ is final when it is
    // read below.
    add(length);
    std::array<uint8_t, 32> out {};
    for (size_t i = 0; i < 8; ++i) {
        out[4 * i] = uint8_t(h_[i] >> 24);
        out[4 * i + 1] = uint8_t(h_[i] >> 16);
        out[4 * i + 2] = uint8_t(h_[i] >> 8);
        out[4 * i + 3] = uint8_t(h_[i]);
    }
    return out;
}

} // namespace tw::checksum::own
