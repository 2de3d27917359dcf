/*
 * Builds the exceptions and keeps kind, text and details in step: each factory picks them in one
 * place, so callers supply only a name or text and, where there is one, the system's error number.
 * Refusal and OutputIsInput go through the same protected constructor. textAround() holds the
 * pieces of the texts that name a file, and namesFile() decides from them.
 */
#include "fileio/error.h"

#include "texts/texts.h"

namespace tw
{
Error::AroundFile Error::textAround(Kind kind)
{
    switch (kind) {
    case Kind::CannotOpen:
        return { texts::unableToOpenBefore, texts::fileNameAfter };
    case Kind::CannotCreate:
    case Kind::OutputIsInput:
        return { texts::unableToCreateBefore, texts::fileNameAfter };
    // Empty strings rather than null, since namesFile() reads the first character of `before`
    // without a check.
    default:
        return { "", "" };
    }
}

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
    return Error(Kind::CannotOpen, texts::unableToOpen(file), file, errorNumber, RefusalReason::Other);
}

Error Error::cannotCreate(const std::string& file, int errorNumber)
{
    return Error(Kind::CannotCreate, texts::unableToCreate(file), file, errorNumber, RefusalReason::Other);
}

Error Error::invalidInteger(const std::string& number)
{
    return Error(Kind::InvalidInteger, texts::invalidInteger(number), {}, 0, RefusalReason::Other);
}

Error Error::readFailed(const std::string& file, int errorNumber)
{
    // The number alone picks the kind: a read that returned no bytes passes 0 and becomes
    // EndsEarly, while EIO, say, becomes ReadFailed. Both carry the same text.
    return Error(errorNumber == 0 ? Kind::EndsEarly : Kind::ReadFailed, texts::streamReadError, file, errorNumber,
        RefusalReason::Other);
}

Error Error::writeFailed(const std::string& file, int errorNumber)
{
    return Error(Kind::WriteFailed, texts::streamWriteError, file, errorNumber, RefusalReason::Other);
}

bool Error::namesFile() const
{
    return textAround(kind_).before[0] != '\0';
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
    : Error(Kind::OutputIsInput, texts::unableToCreate(file), file, 0, RefusalReason::Other)
{
}

} // namespace tw
