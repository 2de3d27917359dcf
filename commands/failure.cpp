#include "commands/failure.h"

#include <cstring>
#include <sys/stat.h>

namespace tw::commands
{
namespace
{

// The file named in a standard text such as "Unable to open file \"x\"".
bool namedFile(const std::string& text, const std::string& lead, std::string& file)
{
    const std::string prefix = lead + "\"";
    if (text.rfind(prefix, 0) != 0 || text.size() < prefix.size() + 1 || text.back() != '"')
        return false;
    file = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    return true;
}

std::string systemText(int errorNumber)
{
    return errorNumber == 0 ? std::string() : std::string(std::strerror(errorNumber));
}

// Why a file could not be opened for reading. The open itself succeeds on
// a folder or a device, which the file layer then refuses by its kind.
std::string openCause(const std::string& path, int errorNumber)
{
    // Only a writer's exclusive lock keeps a reader out: another Tintwright
    // command replacing the file holds one.
    if (errorNumber == EWOULDBLOCK)
        return "another Tintwright command is replacing it";
    if (errorNumber != 0)
        return systemText(errorNumber);
    struct stat st {
    };
    if (::stat(path.c_str(), &st) != 0)
        return systemText(errno);
    if (S_ISDIR(st.st_mode))
        return systemText(EISDIR);
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    return {};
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

Failure::Failure(const std::string& standardText, Name file, std::string happened, std::string cause)
    : Error(standardText)
    , file_(std::move(file))
    , happened_(std::move(happened))
    , cause_(std::move(cause))
{
}

std::string Failure::line() const
{
    std::string out = file_.text + ": " + happened_;
    if (!cause_.empty())
        out += ": " + cause_;
    return out;
}

Failure failureOf(const Error& error, int errorNumber, const std::string& path, const char* writing)
{
    const std::string text = error.what();
    std::string named;
    if (namedFile(text, "Unable to open file ", named))
        return Failure(text, fileName(named), "cannot open", openCause(named, errorNumber));
    if (dynamic_cast<const OutputIsInput*>(&error) != nullptr && namedFile(text, "Unable to create file ", named))
        return Failure(text, fileName(named), "cannot create", "it is one of the files this command reads");
    if (namedFile(text, "Unable to create file ", named))
        return Failure(text, fileName(named), "cannot create", systemText(errorNumber));
    if (text == text::streamReadError) {
        if (errorNumber == 0)
            return Failure(text, fileName(path), "file ends too early");
        return Failure(text, fileName(path), "cannot read", systemText(errorNumber));
    }
    if (text == text::streamWriteError)
        return Failure(text, fileName(path), std::string("cannot write ") + writing, systemText(errorNumber));
    if (dynamic_cast<const Refusal*>(&error) != nullptr)
        return Failure(text, fileName(path), oneLine(text));
    if (text.size() > 2 && text[0] == '"' && text.find("\" is an invalid integer") != std::string::npos)
        return Failure(text, fileName(path), "a table pointer cannot be read (" + text + ")");
    return Failure(text, fileName(path), oneLine(text));
}

} // namespace tw::commands
