#include "texts/native_catalog.h"

#include <clocale>
#include <cstdlib>
#include <cstring>
#include <libintl.h>
#include <string>
#include <string_view>

namespace tw::words::native
{
namespace
{

constexpr const char* domain = "tintwright";
bool chosen = false;

// A language is a name (de, pt_BR, sr@latin), never a path: gettext would
// follow a "/" or a "../" in LANGUAGE to a catalog anywhere, whose words
// could tell the user that a refused patch had been made. Such entries are
// dropped, and the others kept in their order.
void keepLanguageNamesOnly()
{
    const char* given = std::getenv("LANGUAGE");
    if (given == nullptr || std::strchr(given, '/') == nullptr)
        return;
    std::string kept;
    std::string_view rest = given;
    while (!rest.empty()) {
        const size_t end = rest.find(':');
        const std::string_view entry = rest.substr(0, end);
        if (!entry.empty() && entry.find('/') == std::string_view::npos && entry.front() != '.')
            kept += (kept.empty() ? "" : ":") + std::string(entry);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    setenv("LANGUAGE", kept.c_str(), 1);
}

} // namespace

void useEnvironment(const char* localeFolder)
{
    // LC_MESSAGES alone: numbers, dates and characters keep the C locale,
    // so that what the core writes does not change with the language.
    // LC_CTYPE is left too; the catalog's words come as UTF-8 all the same.
    if (std::setlocale(LC_MESSAGES, "") == nullptr)
        return;
    keepLanguageNamesOnly();
    bindtextdomain(domain, localeFolder);
    bind_textdomain_codeset(domain, "UTF-8");
    // The C library's own words (strerror's) in the language too, whole:
    // with LC_CTYPE left as C it would give them as ASCII, with "?" for
    // every other letter.
    bind_textdomain_codeset("libc", "UTF-8");
    chosen = true;
}

bool inUse()
{
    return chosen;
}

const char* find(const char* english)
{
    return dgettext(domain, english);
}

const char* findKey(const char* key)
{
    const char* found = dgettext(domain, key);
    return found == key ? nullptr : found;
}

const char* findPlural(const char* one, const char* many, uint64_t n)
{
    return dngettext(domain, one, many, static_cast<unsigned long>(n));
}

} // namespace tw::words::native
