#include "commands/failure.h"

namespace tw::commands
{

Failure::Failure(const Error& error, Name stepFile, Step step)
    : Error(error)
    , stepFile_(std::move(stepFile))
    , step_(step)
{
}

Failure failureOf(const Error& error, const std::string& path, Step step)
{
    return { error, pathName(path), step };
}

void throwFailure(const Error& error, const std::string& path, Step step)
{
    throw failureOf(error, path, step);
}

} // namespace tw::commands
