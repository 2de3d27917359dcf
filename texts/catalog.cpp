#include "texts/catalog.h"

#include "texts/mo_catalog.h"
#include "texts/native_catalog.h"

#include <memory>
#include <vector>

namespace tw::words
{
namespace
{

thread_local bool plainOnThisThread = false;

// The catalogs handed in as bytes (the page's), which take the place of
// the native one. A lookup's words live as long as their catalog, and a
// report worded before the language changed may still hold them, so every
// catalog handed in is kept: one for each language the user chose.
std::vector<std::unique_ptr<MoCatalog>>& givenCatalogs()
{
    static std::vector<std::unique_ptr<MoCatalog>> catalogs;
    return catalogs;
}

// The one in use, or none.
const MoCatalog*& given()
{
    static const MoCatalog* inUse = nullptr;
    return inUse;
}

std::string contextKey(const char* context, const char* english)
{
    return std::string(context) + '\x04' + english;
}

} // namespace

PlainEnglish::PlainEnglish()
    : wasPlain_(plainOnThisThread)
{
    plainOnThisThread = true;
}

PlainEnglish::~PlainEnglish()
{
    plainOnThisThread = wasPlain_;
}

bool plainEnglish()
{
    return plainOnThisThread || (given() == nullptr && !native::inUse());
}

const char* tr(const char* english)
{
    if (plainEnglish())
        return english;
    if (const MoCatalog* catalog = given()) {
        const char* found = catalog->find(english);
        return found != nullptr ? found : english;
    }
    return native::find(english);
}

const char* tr(const char* context, const char* english)
{
    if (plainEnglish())
        return english;
    const std::string key = contextKey(context, english);
    const char* found = nullptr;
    if (const MoCatalog* catalog = given())
        found = catalog->find(key);
    else
        found = native::findKey(key.c_str());
    return found != nullptr ? found : english;
}

const char* trn(const char* one, const char* many, uint64_t n)
{
    if (!plainEnglish()) {
        if (const MoCatalog* catalog = given()) {
            if (const char* found = catalog->findPlural(one, n))
                return found;
        } else {
            return native::findPlural(one, many, n);
        }
    }
    return n == 1 ? one : many;
}

std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values)
{
    std::string out;
    out.reserve(pattern.size());
    size_t next = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%' || i + 1 >= pattern.size()) {
            out += pattern[i];
            continue;
        }
        // "%%", "%s" or "%N$s"; anything else is kept as it stands.
        size_t at = i + 1;
        size_t position = 0;
        while (at < pattern.size() && pattern[at] >= '0' && pattern[at] <= '9')
            position = position * 10 + size_t(pattern[at++] - '0');
        const bool positional = position > 0 && at + 1 < pattern.size() && pattern[at] == '$' && pattern[at + 1] == 's';
        if (pattern[i + 1] == '%') {
            out += '%';
            i += 1;
        } else if (pattern[i + 1] == 's' || positional) {
            const size_t index = positional ? position - 1 : next++;
            if (index < values.size())
                out += *(values.begin() + index);
            i = positional ? at + 1 : i + 1;
        } else {
            out += '%';
        }
    }
    return out;
}

void useLanguageOfEnvironment(const char* localeFolder)
{
    native::useEnvironment(localeFolder);
}

bool useCatalog(std::string_view moBytes)
{
    given() = nullptr;
    if (moBytes.empty())
        return true;
    auto& kept = givenCatalogs();
    for (const auto& catalog : kept) {
        if (catalog->bytes() == moBytes) {
            given() = catalog.get();
            return true;
        }
    }
    auto catalog = MoCatalog::read(moBytes);
    if (!catalog)
        return false;
    kept.push_back(std::make_unique<MoCatalog>(std::move(*catalog)));
    given() = kept.back().get();
    return true;
}

} // namespace tw::words
