#pragma once

#include "commands/commands.h"

#include <exception>
#include <string>

namespace cli
{

// Reports failures on standard error, as text or JSON.
class Reporter
{
public:
    Reporter(std::string command, bool asJson);

    // The one place an error of the core becomes the command line's words:
    // "FILE: what happened: cause", built from the failure's data.
    void fail(const tw::commands::Failure& failure) const;

    // Any other error: the core's with the file it names, else its text.
    void fail(const std::exception& error) const;

    void fail(int status, const std::string& words, const tw::commands::Failure* failure = nullptr,
        const tw::commands::Result* result = nullptr) const;

private:
    std::string command_;
    bool asJson_;
};

} // namespace cli
