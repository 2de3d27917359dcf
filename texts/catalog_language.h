#pragma once

// Which language the catalog speaks, so that words from outside the
// project (the widget toolkit's own dialogs) can be taken in the same one.

#include <string>
#include <string_view>

namespace tw::words
{

// The "Language:" field of a catalog's header ("de", "pt_BR"), or empty
// when the header names none.
std::string languageOfHeader(std::string_view header);

// The language of the catalog that gettext chose from the environment for
// the native fronts; empty for English, C and POSIX, or when none was found.
std::string catalogLanguage();

} // namespace tw::words
