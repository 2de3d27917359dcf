#include "commands/failure.h"

#include "commands/error_words.h"

namespace tw::commands
{

Failure::Failure(const Error& error, Name stepFile, Step step)
    : Error(error)
    , stepFile_(std::move(stepFile))
    , step_(step)
{
}

Name Failure::file() const
{
    return wordsOf(*this).file;
}

std::string Failure::happened() const
{
    return wordsOf(*this).happened;
}

std::string Failure::cause() const
{
    return wordsOf(*this).cause;
}

std::string Failure::line() const
{
    return wordsOf(*this).line();
}

Failure failureOf(const Error& error, const std::string& path, Step step)
{
    return { error, pathName(path), step };
}

} // namespace tw::commands
