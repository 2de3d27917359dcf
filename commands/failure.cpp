#include "commands/failure.h"

#include <cerrno>
#include <cstring>

namespace tw::commands
{
namespace
{

std::string systemText(int errorNumber)
{
    return errorNumber == 0 ? std::string() : std::string(std::strerror(errorNumber));
}

// Why a file could not be opened for reading. The open itself succeeds on
// a device or a pipe, which the file layer then refuses with no number.
std::string openCause(int errorNumber)
{
    // Only a writer's exclusive lock keeps a reader out: another Tintwright
    // command replacing the file holds one.
    if (errorNumber == EWOULDBLOCK)
        return "another Tintwright command is replacing it";
    if (errorNumber == 0)
        return "not a regular file";
    return systemText(errorNumber);
}

} // namespace

std::string oneLine(const std::string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == '\r' || text[i] == '\n') {
            while (i < text.size() && (text[i] == '\r' || text[i] == '\n'))
                ++i;
            out += " - ";
        } else {
            out += text[i++];
        }
    }
    return out;
}

Failure::Failure(const Error& error, Name file, std::string happened, std::string cause)
    : Error(error)
    , file_(std::move(file))
    , happened_(std::move(happened))
    , cause_(std::move(cause))
{
}

Failure::Failure(const std::string& text, Name file, std::string happened, std::string cause)
    : Failure(Error(text), std::move(file), std::move(happened), std::move(cause))
{
}

std::string Failure::line() const
{
    std::string out = file_.text + ": " + happened_;
    if (!cause_.empty())
        out += ": " + cause_;
    return out;
}

Failure failureOf(const Error& error, const std::string& path, const char* writing)
{
    const Name file = fileName(error.path().empty() ? path : error.path());
    const int number = error.errorNumber();
    switch (error.kind()) {
    case Error::Kind::CannotOpen:
        return Failure(error, file, "cannot open", openCause(number));
    case Error::Kind::CannotCreate:
        return Failure(error, file, "cannot create", systemText(number));
    case Error::Kind::OutputIsInput:
        return Failure(error, file, "cannot create", "it is one of the files this command reads");
    case Error::Kind::EndsEarly:
        return Failure(error, file, "file ends too early");
    case Error::Kind::ReadFailed:
        return Failure(error, file, "cannot read", systemText(number));
    case Error::Kind::WriteFailed:
        // Named after the step's file, with what the step writes: "fw.smg:
        // cannot write the patched file or its backups".
        return Failure(error, fileName(path), std::string("cannot write ") + writing, systemText(number));
    case Error::Kind::InvalidInteger:
        return Failure(error, file, std::string("a table pointer cannot be read (") + error.what() + ")");
    case Error::Kind::Refused:
    case Error::Kind::Other:
        break;
    }
    return Failure(error, file, oneLine(error.what()));
}

} // namespace tw::commands
