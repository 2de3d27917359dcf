#include "texts/native_catalog.h"

// The page's module: no C library catalog; the page hands its catalog in
// as bytes (useCatalog).
namespace tw::words::native
{

void useEnvironment(const char* /*localeFolder*/)
{
}

bool inUse()
{
    return false;
}

const char* find(const char* english)
{
    return english;
}

const char* findKey(const char* /*key*/)
{
    return nullptr;
}

const char* findPlural(const char* one, const char* many, uint64_t n)
{
    return n == 1 ? one : many;
}

} // namespace tw::words::native
