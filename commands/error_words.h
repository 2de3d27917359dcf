#pragma once

// The one table that words the core's errors, for every front: for each
// kind of error and each reason of a refusal, the window's standard text
// (texts/texts.h) and the command line's parts "FILE: what happened: cause".
// The window shows the first, the page shows both, the command line the
// second on standard error and both in its JSON error object.

#include "commands/failure.h"
#include "commands/names.h"
#include "fileio/error.h"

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

// A failure in words: the window's text and the command line's parts.
struct ErrorWords {
    WindowText window;
    Name file; // the file the line names
    std::string happened; // the program's own words: "cannot open", "not a CG15 file: ..."
    std::string cause; // the system's words (strerror) or the program's reason, else empty

    // "FILE: what happened: cause", without the cause part when there is none.
    std::string line() const;
};

// The window's text for `error` raised in `step`.
WindowText windowTextOf(const Error& error, Step step);
// The same for a Failure in its own step, and for any other error as a
// reading step raises it.
WindowText windowTextOf(const Error& error);

ErrorWords wordsOf(const Failure& failure);

} // namespace tw::commands
