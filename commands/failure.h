#pragma once

#include "commands/names.h"
#include "fileio/error.h"

#include <string>

namespace tw::commands
{

// A command that could not be carried out, told about the one file it
// concerns. It keeps the core's error whole (kind, file, error number and
// the standard text the window shows as what()); the parts let a front say
// "FILE: what happened: cause" on one line.
class Failure : public Error
{
public:
    Failure(const Error& error, Name file, std::string happened, std::string cause = {});
    // A failure the command tells in a text of its own.
    Failure(const std::string& text, Name file, std::string happened, std::string cause = {});

    const Name& file() const { return file_; }
    // The program's own words: "cannot open", "not a CG15 file: ...".
    const std::string& happened() const { return happened_; }
    // The system's words (strerror) where the system gave a reason, else empty.
    const std::string& cause() const { return cause_; }
    // "FILE: what happened: cause" (no cause part when there is none), as text.
    std::string line() const;

private:
    Name file_;
    std::string happened_;
    std::string cause_;
};

// A window text on one line: its line breaks become " - ".
std::string oneLine(const std::string& text);

// The Failure for an error of the core raised while a step worked on `path`,
// built from the error's kind, file and error number. `path` is the file
// named where the error names none, and for a failed write, where `writing`
// says what the step writes ("the patched file").
Failure failureOf(const Error& error, const std::string& path, const char* writing);

// Runs one step of a command on `path` and turns any error of the core into
// a Failure that names the file, with the system's reason where there is one.
template <typename Step> auto onFile(const std::string& path, const char* writing, Step step)
{
    try {
        return step();
    } catch (const Failure&) {
        throw;
    } catch (const Error& e) {
        throw failureOf(e, path, writing);
    }
}

} // namespace tw::commands
