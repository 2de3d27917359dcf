#pragma once

#include "commands/error_words.h"
#include "fileio/error.h"

#include <functional>
#include <string>

namespace fixtures
{

// The window's text of `e`, as the commands' table words it: a Failure in
// its own step, any other error as raised in `step`.
inline std::string windowText(const tw::Error& e, tw::commands::Step step = tw::commands::Step::Reading)
{
    if (const auto* failure = dynamic_cast<const tw::commands::Failure*>(&e))
        return tw::commands::describe(*failure).window.whole();
    return tw::commands::describe(tw::commands::failureOf(e, e.path(), step)).window.whole();
}

// The window's text of the tw::Error that `run` throws, worded for `step`;
// "" when it throws none.
inline std::string errorOf(const std::function<void()>& run, tw::commands::Step step = tw::commands::Step::Reading)
{
    try {
        run();
    } catch (const tw::Error& e) {
        return windowText(e, step);
    }
    return "";
}

} // namespace fixtures
