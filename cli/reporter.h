#pragma once

#include "commands/commands.h"
#include "commands/error_words.h"

#include <exception>
#include <string>

namespace cli
{

// Reports failures on standard error, as text or JSON.
class Reporter
{
public:
    Reporter(std::string command, bool asJson);

    // The one place an error becomes the command line's words, through the
    // commands' table: a failure of a file (a core error that names one is
    // taken as a failure of that file) as "FILE: what happened: cause", a
    // core error naming none by its window text on one line, any other by
    // its own text.
    void fail(const std::exception& error) const;

    void fail(int status, const std::string& words, const tw::commands::ErrorWords* failure = nullptr,
        const tw::commands::Result* result = nullptr) const;

private:
    std::string command_;
    bool asJson_;
};

} // namespace cli
