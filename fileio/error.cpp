/*
 * Builds the errors the file layer raises. Each named factory picks a kind and passes the file and
 * the error number into one private constructor, either directly or through raised(), which also
 * records a FileReason. The factories only return the Error; throwing it is the caller's step.
 */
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
    case Error::Kind::Declined:
        return "tw::Error: declined";
    case Error::Kind::Other:
        // Leaves the switch for the plain tag below. With no default case, a compiler that checks
        // enum switches can point out a kind added without a tag.
        break;
    }
    return "tw::Error";
}

} // namespace

// kind_ keeps its default, Other, and no reason tag is set, so hasReason() is false.
Error::Error(const std::string& text)
    : std::runtime_error(text)
    , values_ { text, 0, 0 }
{
}

Error::Error(Kind kind, std::string path, int errorNumber, const char* reasonTag, int reasonCode, Values values)
    : std::runtime_error(tagOf(kind))
    , kind_(kind)
    , path_(std::move(path))
    , errorNumber_(errorNumber)
    , reasonTag_(reasonTag)
    , reasonCode_(reasonCode)
    , values_(std::move(values))
{
}

Error Error::cannotOpen(const std::string& file, int errorNumber)
{
    return Error(Kind::CannotOpen, file, errorNumber, nullptr, 0, {});
}

Error Error::cannotCreate(const std::string& file, int errorNumber)
{
    return Error(Kind::CannotCreate, file, errorNumber, nullptr, 0, {});
}

Error Error::outputIsInput(const std::string& file)
{
    return Error(Kind::OutputIsInput, file, 0, nullptr, 0, {});
}

Error Error::invalidInteger(const std::string& number)
{
    return Error(Kind::InvalidInteger, {}, 0, nullptr, 0, { number, 0, 0 });
}

Error Error::readFailed(const std::string& file, int errorNumber)
{
    // InputFile::readAt passes 0 when pread returns no bytes, which makes this EndsEarly; a real
    // errno such as EIO makes it ReadFailed.
    return Error(errorNumber == 0 ? Kind::EndsEarly : Kind::ReadFailed, file, errorNumber, nullptr, 0, {});
}

Error Error::writeFailed(const std::string& file, int errorNumber)
{
    return Error(Kind::WriteFailed, file, errorNumber, nullptr, 0, {});
}

Error Error::fileChanged(const std::string& file)
{
    return raised(Kind::Declined, FileReason::FileChanged, file, 0);
}

Error Error::heldByTintwright(const std::string& file)
{
    return raised(Kind::Declined, FileReason::HeldByTintwright, file, 0);
}

Error Error::heldByWriter()
{
    return raised(Kind::Declined, FileReason::HeldByWriter, {}, 0);
}

Error Error::beingReplaced(const std::string& file, const std::string& holder, int64_t pid)
{
    // No call's errno arrives here, so EWOULDBLOCK stands in as the number, while the reason tells
    // this apart from a plain cannotOpen.
    return raised(Kind::CannotOpen, FileReason::BeingReplaced, file, EWOULDBLOCK, { holder, pid, 0 });
}

Error Error::folderBusy(const std::string& folder, const std::string& holder, int64_t pid)
{
    return raised(Kind::CannotCreate, FileReason::FolderBusy, folder, EWOULDBLOCK, { holder, pid, 0 });
}

bool isNotSupported(int errorNumber)
{
    // ENOTSUP and EOPNOTSUPP are one value on Linux but may differ elsewhere, so a switch could
    // not list both.
    return errorNumber == ENOTSUP || errorNumber == EOPNOTSUPP || errorNumber == ENOSYS || errorNumber == EINVAL;
}

} // namespace tw
