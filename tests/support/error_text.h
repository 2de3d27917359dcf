#pragma once

#include "fileio/error.h"

#include <functional>
#include <string>

namespace fixtures {

// The text of the tw::Error that `step` throws; "" when it throws none.
inline std::string errorOf(const std::function<void()>& step)
{
    try {
        step();
    } catch (const tw::Error& e) {
        return e.what();
    }
    return "";
}

}  // namespace fixtures
