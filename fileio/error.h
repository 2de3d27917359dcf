#pragma once

#include <stdexcept>
#include <string>

namespace tw {

// Every failure the core reports carries the one text the user is shown.
// The standard texts of the file layer and of number conversion are built
// here and nowhere else.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command that declines to run (wrong file, changed file, unsafe layout).
// It is an Error too, so every front shows it the same way; the CLI tells
// it apart only for its exit status wording.
class Refusal : public Error {
public:
    enum class Reason {
        Other,
        FileChanged, // the file is not, or no longer, the one that was loaded
        LayoutBroken, // its tables overlap or lie past its end
        HeldByTintwright, // another Tintwright window or command has it loaded
        HeldByWriter, // another program has it open for writing
        BackupNotWhole, // a ".Bak" of another length than the file it would replace
        BackupChanged, // the ".Bak" changed while it was being put back
    };
    using Error::Error;
    Refusal(Reason reason, const std::string& text)
        : Error(text)
        , reason_(reason)
    {
    }
    Reason reason() const { return reason_; }

private:
    Reason reason_ = Reason::Other;
};

// An output name refused because it stands for one of the command's own
// inputs; its text is the standard "Unable to create file" one.
class OutputIsInput : public Error {
public:
    using Error::Error;
};

namespace text {
std::string unableToOpen(const std::string& fileName);
std::string unableToCreate(const std::string& fileName);
inline constexpr const char* streamReadError = "Stream read error";
inline constexpr const char* streamWriteError = "Stream write error";
std::string invalidInteger(const std::string& number);
}  // namespace text

}  // namespace tw
