#include "fileio/error.h"

#include <cerrno>

namespace tw
{
namespace
{

// A tag per kind, for a log or a debugger; never shown to a user.
const char* tagOf(Error::Kind kind)
{
    switch (kind) {
    case Error::Kind::CannotOpen:
        return "tw::Error: cannot open";
    case Error::Kind::CannotCreate:
        return "tw::Error: cannot create";
    case Error::Kind::OutputIsInput:
        return "tw::Error: output is an input";
    case Error::Kind::ReadFailed:
        return "tw::Error: read failed";
    case Error::Kind::EndsEarly:
        return "tw::Error: ends early";
    case Error::Kind::WriteFailed:
        return "tw::Error: write failed";
    case Error::Kind::InvalidInteger:
        return "tw::Error: invalid integer";
    case Error::Kind::Refused:
        return "tw::Error: refused";
    case Error::Kind::Other:
        break;
    }
    return "tw::Error";
}

} // namespace

Error::Error(const std::string& text)
    : std::runtime_error(text)
    , values_ { text, 0, 0 }
{
}

Error::Error(Kind kind, std::string path, int errorNumber, RefusalReason reason, Values values)
    : std::runtime_error(tagOf(kind))
    , kind_(kind)
    , path_(std::move(path))
    , errorNumber_(errorNumber)
    , reason_(reason)
    , values_(std::move(values))
{
}

Error Error::cannotOpen(const std::string& file, int errorNumber)
{
    return Error(Kind::CannotOpen, file, errorNumber, RefusalReason::Other, {});
}

Error Error::cannotCreate(const std::string& file, int errorNumber)
{
    return Error(Kind::CannotCreate, file, errorNumber, RefusalReason::Other, {});
}

Error Error::invalidInteger(const std::string& number)
{
    return Error(Kind::InvalidInteger, {}, 0, RefusalReason::Other, { number, 0, 0 });
}

Error Error::readFailed(const std::string& file, int errorNumber)
{
    return Error(errorNumber == 0 ? Kind::EndsEarly : Kind::ReadFailed, file, errorNumber, RefusalReason::Other, {});
}

Error Error::writeFailed(const std::string& file, int errorNumber)
{
    return Error(Kind::WriteFailed, file, errorNumber, RefusalReason::Other, {});
}

Error Error::because(RefusalReason reason, Values values) const
{
    Error out = *this;
    out.reason_ = reason;
    out.values_ = std::move(values);
    return out;
}

bool isNotSupported(int errorNumber)
{
    return errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS || errorNumber == EINVAL;
}

Refusal::Refusal(Reason reason, std::string path, int errorNumber, Values values)
    : Error(Kind::Refused, std::move(path), errorNumber, reason, std::move(values))
{
}

OutputIsInput::OutputIsInput(const std::string& file)
    : Error(Kind::OutputIsInput, file, 0, RefusalReason::Other, {})
{
}

} // namespace tw
