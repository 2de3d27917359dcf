#pragma once

// Catalogs for the window's tests: a .po text compiled by msgfmt, and the
// catalogs the build compiled, among them the pseudo-language, which turns
// every text into accented letters, 40 % longer, in brackets, so that a
// text that escapes the catalog shows as plain English and a caption that
// does not fit shows as clipped.

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace catalogs
{

// One text of the window's sources, as xgettext finds it.
struct Entry {
    std::string flags; // "#, c-format", or empty
    std::string note; // the translator's note ("TRANSLATORS: a button 48 px wide")
    bool hasContext = false; // a caption: the context names its control
    std::string context, english, plural;
};

// Every text marked in the window's sources (app/ and texts/texts.h);
// none, with the reason in `why`, when xgettext is missing.
std::vector<Entry> windowEntries(std::string& why);

// The bytes of `poText` compiled by `msgfmt --check`; empty, with the
// reason in `why`, when msgfmt is missing or refuses it.
std::string compiled(const std::string& poText, std::string& why);

// The languages the build compiled a catalog of (share/locale), and the
// bytes of one; empty, with the reason in `why`, when it is missing.
std::vector<std::string> builtLanguages();
std::string builtCatalog(const std::string& language, std::string& why);

// The pseudo-language's words that it keeps plain: the names of formats,
// files and programs, the same in every language.
QStringList pseudoKeeps();

// The words of `text` that are plain English: runs of two or more ASCII
// letters, apart from `names` (style names, the program's name), which
// are the same in every language.
QStringList plainWords(const QString& text, const QStringList& names);

} // namespace catalogs
