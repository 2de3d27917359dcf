#include "texts/mo_catalog.h"

#include "texts/plural_rule.h"

#include <algorithm>

namespace tw::words
{
namespace
{

constexpr uint32_t magic = 0x950412deU;
constexpr uint32_t swappedMagic = 0xde120495U;

// The 32-bit word at `at` in the file's byte order, or nothing past its end.
// Offsets are reckoned in 64 bits, where no sum of two file words can wrap,
// and become indices only once they are known to lie inside the bytes.
std::optional<uint32_t> word(std::string_view bytes, uint64_t at, bool swapped)
{
    if (at > bytes.size() || bytes.size() - at < 4)
        return std::nullopt;
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = static_cast<uint8_t>(bytes[size_t(at) + size_t(swapped ? 3 - i : i)]);
        value |= uint32_t(byte) << (8 * i);
    }
    return value;
}

struct Span {
    uint32_t at, length;
};

// Where the string that the table entry at `at` (its length, then its
// offset) lies, or nothing when it lies outside the file or lacks its
// ending NUL.
std::optional<Span> stringAt(std::string_view bytes, uint64_t at, bool swapped)
{
    const auto length = word(bytes, at, swapped);
    const auto offset = word(bytes, at + 4, swapped);
    if (!length || !offset || uint64_t(*offset) + *length >= bytes.size() || bytes[size_t(*offset) + *length] != '\0')
        return std::nullopt;
    return Span { *offset, *length };
}

// The value of `field` ("plural=") in the header's Plural-Forms line.
std::string_view headerField(std::string_view header, std::string_view field)
{
    const size_t line = header.find("Plural-Forms:");
    if (line == std::string_view::npos)
        return {};
    const std::string_view forms = header.substr(line, header.find('\n', line) - line);
    const size_t at = forms.find(field);
    if (at == std::string_view::npos)
        return {};
    const std::string_view value = forms.substr(at + field.size());
    return value.substr(0, value.find(';'));
}

} // namespace

std::optional<MoCatalog> MoCatalog::read(std::string_view bytes)
{
    MoCatalog catalog;
    catalog.bytes_.assign(bytes);
    const std::string_view held = catalog.bytes_;
    const auto first = word(held, 0, false);
    if (!first || (*first != magic && *first != swappedMagic))
        return std::nullopt;
    const bool swapped = *first == swappedMagic;
    const auto count = word(held, 8, swapped);
    const auto originals = word(held, 12, swapped);
    const auto translations = word(held, 16, swapped);
    if (!count || !originals || !translations || uint64_t(*count) * 8 > held.size())
        return std::nullopt;
    catalog.entries_.reserve(*count);
    for (uint64_t i = 0; i < *count; ++i) {
        const auto originalSpan = stringAt(held, *originals + i * 8, swapped);
        const auto translationSpan = stringAt(held, *translations + i * 8, swapped);
        if (!originalSpan || !translationSpan)
            return std::nullopt;
        const size_t singular = held.substr(originalSpan->at, originalSpan->length).find('\0');
        const auto length = singular == std::string_view::npos ? originalSpan->length : uint32_t(singular);
        catalog.entries_.push_back({ originalSpan->at, length, translationSpan->at, translationSpan->length });
    }
    // msgfmt writes the table sorted; a catalog from elsewhere need not be.
    std::sort(catalog.entries_.begin(), catalog.entries_.end(),
        [&catalog](const Entry& a, const Entry& b) { return catalog.original(a) < catalog.original(b); });
    if (const Entry* header = catalog.entryOf("")) {
        const std::string_view text = catalog.translation(*header);
        catalog.pluralRule_ = std::string(headerField(text, "plural="));
        const std::string_view forms = headerField(text, "nplurals=");
        if (const auto n = pluralIndex(forms, 0); n && *n > 0)
            catalog.pluralCount_ = *n;
    }
    return catalog;
}

std::string_view MoCatalog::original(const Entry& e) const
{
    return std::string_view(bytes_).substr(e.originalAt, e.originalLength);
}

std::string_view MoCatalog::translation(const Entry& e) const
{
    return std::string_view(bytes_).substr(e.translationAt, e.translationLength);
}

const MoCatalog::Entry* MoCatalog::entryOf(std::string_view key) const
{
    const auto at = std::lower_bound(
        entries_.begin(), entries_.end(), key, [this](const Entry& e, std::string_view k) { return original(e) < k; });
    return at != entries_.end() && original(*at) == key ? &*at : nullptr;
}

const char* MoCatalog::find(std::string_view key) const
{
    const Entry* e = key.empty() ? nullptr : entryOf(key);
    // An empty translation is one msgfmt leaves for a text not yet translated.
    return e != nullptr && e->translationLength > 0 ? bytes_.data() + e->translationAt : nullptr;
}

const char* MoCatalog::findPlural(std::string_view key, uint64_t n) const
{
    const Entry* e = key.empty() ? nullptr : entryOf(key);
    if (e == nullptr || e->translationLength == 0)
        return nullptr;
    // A rule that cannot be read, or names a form the catalog lacks, falls
    // back to the English rule.
    uint64_t index = pluralIndex(pluralRule_, n).value_or(n == 1 ? 0 : 1);
    if (index >= pluralCount_)
        index = n == 1 ? 0 : 1;
    std::string_view forms = translation(*e);
    for (uint64_t i = 0; i < index; ++i) {
        const size_t end = forms.find('\0');
        if (end == std::string_view::npos)
            return nullptr;
        forms.remove_prefix(end + 1);
    }
    return forms.data();
}

} // namespace tw::words
