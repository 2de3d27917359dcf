#pragma once

#include "commands/error_words.h"
#include "commands/registry.h"

#include <exception>
#include <string>

namespace cli
{

// Prints a command's report on standard output and its failures on standard
// error, as text or JSON. Every byte the program writes on standard output
// passes here, unbuffered, so that a report that could not be written is
// known while the command still knows what it wrote.
class Reporter
{
public:
    Reporter(std::string command, bool asJson);

    // Prints `report` and returns cli::done; when standard output cannot
    // take it, says so ("standard output: cannot write: CAUSE") and returns
    // cli::failed.
    int print(const std::string& report) const;

    // Tells what a command came to and returns the exit status: its report
    // (JSON or words) on standard output, its failures on standard error.
    // When the report cannot be written after the command placed files, the
    // line on standard error names them and the status is cli::reportLost.
    int tell(const tw::commands::Report& report) const;

    // The one place an error becomes the command line's words, through the
    // commands' table (commands::describe): "FILE: what happened: cause"
    // where it names a file, else its text on one line.
    void fail(const std::exception& error) const;

    void fail(int status, const std::string& words, const tw::commands::ErrorWords* failure = nullptr,
        const tw::commands::Json& written = nullptr) const;

private:
    void tellFailures(const tw::commands::Report& report) const;

    std::string command_;
    bool asJson_;
};

} // namespace cli
