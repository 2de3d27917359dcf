#pragma once

// The catalog of the user's language: every text a person reads is looked
// up here, where it is shown, by its English words. The English words are
// the catalog's keys and what every lookup gives when the language is
// English, C or POSIX, when a catalog lacks a text, and while a
// PlainEnglish is alive on the thread (the command line's --json, whose
// words scripts rely on).
//
// In the native fronts the C library's gettext finds the catalog, under
// gettext's own rules of LANGUAGE, LC_ALL, LC_MESSAGES and LANG. In the
// page's module the catalog is handed in as the bytes of a compiled .mo
// file and read by the project's own reader: the C library's gettext
// there traps once the message locale is not C.
//
// The sources mark their texts for the extractor (tools/extract_words.sh)
// with the names below: N_ and NC_ where a text is defined and looked up
// later, tr and trn where it is looked up at once.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace tw::words
{

// A text defined in one place and looked up where it is shown. `context`
// tells two uses of the same English words apart (a control's name for a
// caption); most texts have none.
struct Text {
    const char* context;
    const char* english;
};

// Marks `english` for the catalog without looking it up.
constexpr Text N_(const char* english)
{
    return { nullptr, english };
}
// The same, within a context.
constexpr Text NC_(const char* context, const char* english)
{
    return { context, english };
}

// The text in the user's language.
const char* tr(const char* english);
const char* tr(const char* context, const char* english);
inline const char* tr(Text text)
{
    return text.context != nullptr ? tr(text.context, text.english) : tr(text.english);
}
// The form of `one` or `many` that suits the count `n` in the user's
// language ("1 slot", "6 slots"; Russian has three forms).
const char* trn(const char* one, const char* many, uint64_t n);

// `pattern` with its placeholders filled by `values`: "%s" takes the next
// value, "%2$s" the second, and "%%" is one "%", as a C format reads them
// (so that msgfmt -c holds a translation to the same placeholders).
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> values);

// While one is alive, every lookup on this thread gives the English words.
class PlainEnglish
{
public:
    PlainEnglish();
    ~PlainEnglish();
    PlainEnglish(const PlainEnglish&) = delete;
    PlainEnglish& operator=(const PlainEnglish&) = delete;

private:
    bool wasPlain_;
};

// True when lookups give the English words: no catalog, or a PlainEnglish.
bool plainEnglish();

// The native fronts: the message language from the environment, by
// gettext's rules, with the catalogs installed under `localeFolder`
// (LANG/LC_MESSAGES/tintwright.mo). Only LC_MESSAGES is set from the
// environment: numbers and characters keep the C locale, so no other output
// changes with the language.
void useLanguageOfEnvironment(const char* localeFolder);

// The page's module: the compiled catalog of the chosen language, or empty
// for English. The bytes are copied; a catalog that cannot be read leaves
// English and answers false.
bool useCatalog(std::string_view moBytes);

} // namespace tw::words
