#pragma once

#include "commands/failure.h"

#include <gtest/gtest.h>

namespace fixtures
{

// The failure a command's step raised, or a failed expectation when none came.
template <typename Run> tw::commands::Failure failureOf(Run step)
{
    try {
        step();
    } catch (const tw::commands::Failure& f) {
        return f;
    }
    ADD_FAILURE() << "no failure";
    return tw::commands::Failure(tw::Error(""), {});
}

} // namespace fixtures
