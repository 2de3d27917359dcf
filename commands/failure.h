#pragma once

#include "commands/names.h"
#include "fileio/error.h"

#include <string>

namespace tw::commands
{

// The step of a command a failure happened in: what it writes (a failed
// write names it) and which command it serves, where a refusal is told in
// that command's terms ("nothing was restored").
enum class Step {
    Reading, // reads its file, writes nothing
    Patching, // writes the patched file or its backups
    Scripting, // writes the FPA script
    Extracting, // writes an extracted style
    Restoring, // writes the restored file
    Verifying, // compares a patched file with its original
    AnyFile, // a step the front does not know
};

// A command that could not be carried out, told about the one file it
// concerns: the core's error whole (kind, reason, file, error number,
// values), with the file of the step it happened in and which step that was,
// which its words depend on. The words for it are the table's
// (commands/error_words.h: describe()).
class Failure : public Error
{
public:
    Failure(const Error& error, Name stepFile, Step step = Step::Reading);

    // The file the step worked on, named where the error names none.
    const Name& stepFile() const { return stepFile_; }
    Step step() const { return step_; }

private:
    Name stepFile_;
    Step step_;
};

// A window text on one line: its line breaks become " - ".
std::string oneLine(const std::string& text);

// The Failure for an error of the core raised while `step` worked on `path`.
Failure failureOf(const Error& error, const std::string& path, Step step = Step::Reading);

// Throws failureOf(error, path, step). Out of line, so that each step below
// makes one call where it would build and throw the Failure itself: the
// page's module carries one copy of that code, not one for each step.
[[noreturn]] void throwFailure(const Error& error, const std::string& path, Step step);

// Runs one step of a command on `path` and turns any error of the core into
// a Failure that names the file and the step.
template <typename Run> auto onFile(const std::string& path, Step step, Run run)
{
    try {
        return run();
    } catch (const Failure&) {
        throw;
    } catch (const Error& e) {
        throwFailure(e, path, step);
    }
}

// The same for a step that only reads.
template <typename Run> auto onFile(const std::string& path, Run run)
{
    return onFile(path, Step::Reading, run);
}

} // namespace tw::commands
