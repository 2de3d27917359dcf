#pragma once

#include "commands/names.h"
#include "fileio/error.h"

#include <cerrno>
#include <string>

namespace tw::commands
{

// A command that could not be carried out, told about the one file it
// concerns. what() keeps the core's standard text (the window shows it as it
// stands); the parts let a front say "FILE: what happened: cause" on one line.
class Failure : public Error
{
public:
    Failure(const std::string& standardText, Name file, std::string happened, std::string cause = {});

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

// The Failure for an error of the core raised while a step worked on `path`;
// `errorNumber` is errno as the failed call left it (0: none). `writing`
// names what the step writes ("the patched file"), for a failed write.
Failure failureOf(const Error& error, int errorNumber, const std::string& path, const char* writing);

// Runs one step of a command on `path` and turns any error of the core into
// a Failure that names the file, with the system's reason where there is one.
template <typename Step> auto onFile(const std::string& path, const char* writing, Step step)
{
    // The file layer throws right after the call that failed and leaves
    // errno as that call set it; clearing it first keeps an older value from
    // passing for the reason.
    errno = 0;
    try {
        return step();
    } catch (const Failure&) {
        throw;
    } catch (const Error& e) {
        throw failureOf(e, errno, path, writing);
    }
}

} // namespace tw::commands
