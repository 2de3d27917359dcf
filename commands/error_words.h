#pragma once

// The one table that words the core's errors, for every front: for each
// kind of error and each reason of every layer, the window's standard text
// (texts/texts.h) and the command line's parts "FILE: what happened: cause".
// The window shows the first, the page shows both, the command line the
// second on standard error and both in its JSON error object. Every switch
// here names each kind and each reason: a new one does not build until it
// is worded.

#include "commands/failure.h"
#include "commands/names.h"
#include "fileio/error.h"

#include <memory>
#include <optional>
#include <string>

namespace tw::commands
{

// The window's text for an error. Where it names a file, the name is kept
// apart, so that a front can show it as the file system spells it.
struct WindowText {
    std::string before; // the whole text where it names no file
    std::optional<std::string> file; // the name it holds, as bytes
    std::string after;

    std::string whole() const;
};

// An error in words, for every front: the window's text and the command
// line's parts. The window shows the first, the page both, the command line
// its line.
struct ErrorWords {
    // What was described: a failure of a command's step (commands/failure.h),
    // told with that step's file; an error of the core raised outside any
    // step, told with its own file (none where it names none); any other
    // exception, by its text alone.
    enum class From { Step, Core, Other };

    WindowText window;
    Name file; // the file the line names
    std::string happened; // the program's own words: "cannot open", "not a CG15 file: ..."
    std::string cause; // the system's words (strerror) or the program's reason, else empty
    From from = From::Other;
    // The same words in English, where they were worded in another
    // language: the command line's --json tells them so in every language.
    std::shared_ptr<const ErrorWords> english;

    // The line names a file, with what happened to it and why.
    bool namesFile() const { return from == From::Step || (from == From::Core && !file.text.empty()); }
    // "FILE: what happened: cause", without the cause part when there is
    // none; the window's text on one line where it names no file.
    std::string line() const;
    // These words in English.
    const ErrorWords& inEnglish() const;
};

// The one entry point of the table: any error a command raised, in words,
// in the user's language and, where that is another, in English too.
ErrorWords describe(const std::exception& error);

// The system's words for an error number (strerror), in English while
// the lookups give English (texts/catalog.h); "" for 0.
std::string systemText(int errorNumber);

} // namespace tw::commands
