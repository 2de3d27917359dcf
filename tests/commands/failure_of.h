#pragma once

#include "commands/failure.h"

#include <gtest/gtest.h>

namespace fixtures
{

// The failure a command's step raised, or a failed expectation when none came.
template <typename Step> tw::commands::Failure failureOf(Step step)
{
    try {
        step();
    } catch (const tw::commands::Failure& f) {
        return f;
    }
    ADD_FAILURE() << "no failure";
    return tw::commands::Failure("", {}, "");
}

} // namespace fixtures
