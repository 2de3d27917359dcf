#include "commands/names.h"

namespace tw::commands
{
namespace
{

// The one rule of what is never shown as itself: a control character,
// whose code is the byte of a Latin-1 text or the code point of a UTF-8 one.
bool shownAsMark(unsigned code, Lines lines)
{
    if (lines == Lines::Several && (code == '\r' || code == '\n'))
        return false;
    return code < 0x20 || (code >= 0x7F && code < 0xA0);
}

// Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF.
bool isUtf8(const std::string& bytes)
{
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) {
            extra = 1, min = 0x80, code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2, min = 0x800, code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// Valid UTF-8 with its control characters as "?": C0 and DEL are single
// bytes, C1 the two-byte forms C2 80 to C2 9F (a byte 80 to 9F alone is
// part of some other character).
std::string utf8Text(const std::string& bytes, Lines lines)
{
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        const bool c1
            = c == 0xC2 && i + 1 < bytes.size() && shownAsMark(static_cast<unsigned char>(bytes[i + 1]), lines);
        if ((c < 0x80 && shownAsMark(c, lines)) || c1) {
            text += '?';
            i += c1 ? 1 : 0;
        } else {
            text += char(c);
        }
    }
    return text;
}

// Bytes taken one by one, each its own character for the rule, and kept.
std::string byteText(const std::string& bytes, Lines lines)
{
    std::string text;
    for (const char c : bytes)
        text += shownAsMark(static_cast<unsigned char>(c), lines) ? '?' : c;
    return text;
}

// Each byte as its Latin-1 character, in UTF-8.
std::string latin1Text(const std::string& bytes, Lines lines)
{
    std::string out;
    for (const char byte : byteText(bytes, lines)) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace

Name latin1Name(std::string bytes, Lines lines)
{
    std::string text = latin1Text(bytes, lines);
    return { std::move(bytes), std::move(text) };
}

Name pathName(std::string bytes)
{
    if (!isUtf8(bytes))
        return latin1Name(std::move(bytes));
    std::string text = utf8Text(bytes, Lines::One);
    return { std::move(bytes), std::move(text) };
}

std::string shownText(const std::string& text, Lines lines)
{
    return isUtf8(text) ? utf8Text(text, lines) : byteText(text, lines);
}

std::string hexOf(const std::string& bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        out += digits[c >> 4];
        out += digits[c & 0x0F];
    }
    return out;
}

} // namespace tw::commands
