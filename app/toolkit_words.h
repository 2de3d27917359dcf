#pragma once

#include <string>

// The widget toolkit's own words (the file dialog's "Look in:", a message
// box's "OK") in the language of the window's catalog, from the toolkit's
// translations installed on the system. English needs none.

// Installs the toolkit's words for `language` ("de", "pt_BR"; empty for
// English) in the running application, in place of any installed before;
// false when the system holds none for it, and the toolkit stays English.
bool useToolkitWords(const std::string& language);
