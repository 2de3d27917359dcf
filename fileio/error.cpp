#include "fileio/error.h"

namespace tw
{
namespace text
{

AroundFile aroundFile(Error::Kind kind)
{
    switch (kind) {
    case Error::Kind::CannotOpen:
        return { "Unable to open file \"", "\"" };
    case Error::Kind::CannotCreate:
    case Error::Kind::OutputIsInput:
        return { "Unable to create file \"", "\"" };
    default:
        return { "", "" };
    }
}

namespace
{

std::string around(Error::Kind kind, const std::string& fileName)
{
    const AroundFile t = aroundFile(kind);
    return t.before + fileName + t.after;
}

} // namespace

std::string unableToOpen(const std::string& fileName)
{
    return around(Error::Kind::CannotOpen, fileName);
}

std::string unableToCreate(const std::string& fileName)
{
    return around(Error::Kind::CannotCreate, fileName);
}

std::string invalidInteger(const std::string& number)
{
    return "\"" + number + "\" is an invalid integer";
}

} // namespace text

Error::Error(const std::string& text)
    : std::runtime_error(text)
{
}

Error::Error(Kind kind, const std::string& text, std::string path, int errorNumber, RefusalReason reason)
    : std::runtime_error(text)
    , kind_(kind)
    , path_(std::move(path))
    , errorNumber_(errorNumber)
    , reason_(reason)
{
}

Error Error::cannotOpen(const std::string& file, int errorNumber)
{
    return Error(Kind::CannotOpen, text::unableToOpen(file), file, errorNumber, RefusalReason::Other);
}

Error Error::cannotCreate(const std::string& file, int errorNumber)
{
    return Error(Kind::CannotCreate, text::unableToCreate(file), file, errorNumber, RefusalReason::Other);
}

Error Error::invalidInteger(const std::string& number)
{
    return Error(Kind::InvalidInteger, text::invalidInteger(number), {}, 0, RefusalReason::Other);
}

Error Error::readFailed(const std::string& file, int errorNumber)
{
    return Error(errorNumber == 0 ? Kind::EndsEarly : Kind::ReadFailed, text::streamReadError, file, errorNumber,
        RefusalReason::Other);
}

Error Error::writeFailed(const std::string& file, int errorNumber)
{
    return Error(Kind::WriteFailed, text::streamWriteError, file, errorNumber, RefusalReason::Other);
}

bool Error::namesFile() const
{
    return text::aroundFile(kind_).before[0] != '\0';
}

Refusal::Refusal(const std::string& text)
    : Error(Kind::Refused, text, {}, 0, Reason::Other)
{
}

Refusal::Refusal(Reason reason, const std::string& text, std::string path)
    : Error(Kind::Refused, text, std::move(path), 0, reason)
{
}

OutputIsInput::OutputIsInput(const std::string& file)
    : Error(Kind::OutputIsInput, text::unableToCreate(file), file, 0, RefusalReason::Other)
{
}

} // namespace tw
