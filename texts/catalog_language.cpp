#include "texts/catalog_language.h"

#include "texts/catalog.h"
#include "texts/native_catalog.h"

#include <algorithm>

namespace tw::words
{

std::string languageOfHeader(std::string_view header)
{
    constexpr std::string_view field = "Language:";
    size_t line = 0;
    while (line < header.size()) {
        const size_t end = std::min(header.find('\n', line), header.size());
        const std::string_view text = header.substr(line, end - line);
        if (text.substr(0, field.size()) == field) {
            std::string_view value = text.substr(field.size());
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
                value.remove_prefix(1);
            while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
                value.remove_suffix(1);
            return std::string(value);
        }
        line = end + 1;
    }
    return {};
}

std::string catalogLanguage()
{
    if (!native::inUse() || plainEnglish())
        return {};
    // gettext answers the empty text with the header of the catalog it
    // found, and with the empty text itself when it found none.
    const char* header = native::find("");
    return header != nullptr && *header != '\0' ? languageOfHeader(header) : std::string();
}

} // namespace tw::words
