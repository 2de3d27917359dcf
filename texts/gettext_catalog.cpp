#include "texts/native_catalog.h"

#include <clocale>
#include <cstring>
#include <libintl.h>

namespace tw::words::native
{
namespace
{

constexpr const char* domain = "tintwright";
bool chosen = false;

} // namespace

void useEnvironment(const char* localeFolder)
{
    // LC_MESSAGES alone: numbers, dates and characters keep the C locale,
    // so that what the core writes does not change with the language.
    // LC_CTYPE is left too; the catalog's words come as UTF-8 all the same.
    if (std::setlocale(LC_MESSAGES, "") == nullptr)
        return;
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
