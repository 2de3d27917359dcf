#pragma once

// A compiled gettext catalog (.mo file) read from its bytes: the lookup the
// page's module uses, where the C library's gettext cannot serve, and that
// the tests hold to msgfmt's output. Every offset and length in the file is
// checked against its size before it is followed, so a damaged catalog is
// refused whole instead of read past its end.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw::words
{

class MoCatalog
{
public:
    // The catalog in `bytes`, or nothing when they are no catalog or point
    // outside themselves.
    static std::optional<MoCatalog> read(std::string_view bytes);

    // The translation of `key` ("context\x04english" for a text in a
    // context), or nullptr when the catalog has none. For a plural text the
    // key is the singular and the result its form for `n`.
    const char* find(std::string_view key) const;
    const char* findPlural(std::string_view key, uint64_t n) const;

    // The bytes it was read from.
    std::string_view bytes() const { return bytes_; }

private:
    // Where an entry's texts lie in bytes_: offsets, not views, so that
    // the catalog may be moved.
    struct Entry {
        uint32_t originalAt, originalLength; // the first of its NUL-separated parts
        uint32_t translationAt, translationLength; // all its parts
    };
    std::string bytes_;
    std::vector<Entry> entries_; // sorted by `original`, as msgfmt writes them
    std::string pluralRule_; // the header's "plural=" expression
    uint64_t pluralCount_ = 2;

    const Entry* entryOf(std::string_view key) const;
    std::string_view original(const Entry& e) const;
    std::string_view translation(const Entry& e) const;
};

} // namespace tw::words
