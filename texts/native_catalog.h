#pragma once

// The catalog the C library's gettext finds (native builds), or none (the
// page's module, where the C library's gettext cannot serve).

#include <cstdint>

namespace tw::words::native
{

void useEnvironment(const char* localeFolder);
// Whether a language other than English was chosen.
bool inUse();
// The translation, or `english` itself.
const char* find(const char* english);
// The translation of "context\x04english", or nullptr.
const char* findKey(const char* key);
const char* findPlural(const char* one, const char* many, uint64_t n);

} // namespace tw::words::native
