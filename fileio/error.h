#pragma once

#include <stdexcept>
#include <string>

namespace tw
{

// Why a command declined to run; a Refusal carries one.
enum class RefusalReason {
    Other,
    FileChanged, // the file is not, or no longer, the one that was loaded
    LayoutBroken, // its tables overlap or lie past its end
    HeldByTintwright, // another Tintwright window or command has it loaded
    HeldByWriter, // another program has it open for writing
    BackupNotWhole, // a ".Bak" of another length than the file it would replace
    BackupChanged, // the ".Bak" changed while it was being put back
};

// Every failure the core reports, as data: what kind of failure, the file it
// concerns (path(), as bytes; empty where the failing step does not know it)
// and the system's error number of the call that failed (0 where no call
// failed: a file that ends early, a file that opens but is no regular file,
// a name refused by the program's own check). The number is taken where the failure is raised, so whatever runs
// while the exception unwinds cannot change it. what() is the one standard
// text the window shows; the standard texts are those of texts/texts.h.
class Error : public std::runtime_error
{
public:
    enum class Kind {
        Other, // a text of its own
        CannotOpen, // "Unable to open file \"file\""
        CannotCreate, // "Unable to create file \"file\""
        OutputIsInput, // the same text: the output would replace one of the command's inputs
        ReadFailed, // "Stream read error": the system refused the read
        EndsEarly, // "Stream read error": the file holds fewer bytes than were asked for
        WriteFailed, // "Stream write error"
        InvalidInteger, // "\"number\" is an invalid integer"
        Refused, // a command declined to run: see reason()
    };

    // A failure told by its text alone.
    explicit Error(const std::string& text);

    static Error cannotOpen(const std::string& file, int errorNumber);
    static Error cannotCreate(const std::string& file, int errorNumber);
    // `number` is the text that does not form a number.
    static Error invalidInteger(const std::string& number);
    // A failed read: errorNumber 0 means the file ended before the bytes asked for.
    static Error readFailed(const std::string& file, int errorNumber);
    static Error writeFailed(const std::string& file, int errorNumber);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    int errorNumber() const { return errorNumber_; }
    RefusalReason reason() const { return reason_; }
    // True for the kinds whose text names path(): the window shows the name
    // as the file system spells it.
    bool namesFile() const;

    // The standard text of a kind that names a file, around the name; a
    // front that shows the name in its own way puts it between the two.
    struct AroundFile {
        const char* before;
        const char* after;
    };
    static AroundFile textAround(Kind kind);

protected:
    Error(Kind kind, const std::string& text, std::string path, int errorNumber, RefusalReason reason);

private:
    Kind kind_ = Kind::Other;
    std::string path_;
    int errorNumber_ = 0;
    RefusalReason reason_ = RefusalReason::Other;
};

// A command that declines to run (wrong file, changed file, unsafe layout).
// It is an Error too, so every front shows it the same way; the CLI tells
// it apart only for its exit status wording.
class Refusal : public Error
{
public:
    using Reason = RefusalReason;
    explicit Refusal(const std::string& text);
    Refusal(Reason reason, const std::string& text, std::string path = {});
};

// An output name refused because it stands for one of the command's own
// inputs; its text is the standard "Unable to create file" one.
class OutputIsInput : public Error
{
public:
    explicit OutputIsInput(const std::string& file);
};

} // namespace tw
