#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace tw
{

// Why a command declined to run. A Refusal carries one; so does an error of
// the file layer's kinds that the program raised by a check of its own (a
// MultiFont file without its signature cannot be opened as one), where the
// kind gives the window's text and the reason the command line's words.
// The words for each are the commands' (commands/error_words.h): here they
// are data only.
enum class RefusalReason {
    Other,
    FileChanged, // the file is not, or no longer, the one that was loaded
    LayoutBroken, // its tables overlap or lie past its end
    HeldByTintwright, // another Tintwright window or command has it loaded
    HeldByWriter, // another program has it open for writing
    BackupNotWhole, // a ".Bak" of another length than the file it would replace
    BackupChanged, // the ".Bak" changed while it was being put back
    NotCg15, // no CG15 marker: values().text the bytes found, values().at where
    NotSpColour, // no SpColour signature
    // Checks of the program's own, told with a kind of the file layer:
    NotMultiFont, // CannotOpen: no MultiFont data signature
    Cg15TooShort, // EndsEarly: values().at the file's length, values().needed the length its DRM marker needs
    SpColourTooShort, // EndsEarly: values().at the file's length, values().needed the length a style needs
    MultiFontTooShort, // EndsEarly: the same for a MultiFont data file
    BackupIsTheFile, // OutputIsInput: a restore's ".Bak" (values().text) is the CG15 file itself
    NotWritable, // CannotCreate: the file to restore may not be written
    OutputIsTheCg15, // OutputIsInput: an extracted style would replace the CG15 file it is read from
    WouldReplace, // CannotCreate: a file stands under an extracted style's name, and replacing was not asked for
    FolderUnreadable, // CannotOpen: a folder that cannot be listed
    // CannotCreate: another Tintwright command places its outputs in the
    // folder (path()); values().text names it and values().at is its
    // process id, where it left them (0: not known)
    FolderBusy,
    // CannotOpen: another Tintwright command holds the file to replace it;
    // values() name it as for FolderBusy
    BeingReplaced,
    OriginalIsPatched, // CannotOpen: a verify's original is the patched file itself
};

// What a kind or a reason of an error is told with, beside its file and its
// error number (see each for which it needs).
struct ErrorValues {
    std::string text;
    int64_t at = 0;
    int64_t needed = 0;
};

// Every failure the core reports, as data: what kind of failure, the file it
// concerns (path(), as bytes; empty where the failing step does not know it),
// the system's error number of the call that failed (0 where no call failed:
// a file that ends early, a file that opens but is no regular file, a name
// refused by the program's own check) and the values its kind or reason is
// told with. The number is taken where the failure is raised, so whatever
// runs while the exception unwinds cannot change it. what() is a fixed tag
// for logs; the texts a user reads come from commands/error_words.h.
class Error : public std::runtime_error
{
public:
    enum class Kind {
        Other, // a text of its own: values().text
        CannotOpen,
        CannotCreate,
        OutputIsInput, // the output would replace one of the command's inputs
        ReadFailed, // the system refused the read
        EndsEarly, // the file holds fewer bytes than were asked for
        WriteFailed,
        InvalidInteger, // values().text is the text that does not form a number
        Refused, // a command declined to run: see reason()
    };

    using Values = ErrorValues;

    // A failure told by its text alone; what() is that text.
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
    const Values& values() const { return values_; }

    // The same error, raised by the program's own check for `reason`.
    Error because(RefusalReason reason, Values values = {}) const;

protected:
    Error(Kind kind, std::string path, int errorNumber, RefusalReason reason, Values values);

private:
    Kind kind_ = Kind::Other;
    std::string path_;
    int errorNumber_ = 0;
    RefusalReason reason_ = RefusalReason::Other;
    Values values_;
};

// Whether a call failed only because the file system or the kernel does not
// offer it (an exchange of names, access lists), so that the caller may go
// its other way.
bool isNotSupported(int errorNumber);

// A command that declines to run (wrong file, changed file, unsafe layout).
// It is an Error too, so every front shows it the same way; the CLI tells
// it apart only for its exit status wording.
class Refusal : public Error
{
public:
    using Reason = RefusalReason;
    explicit Refusal(Reason reason, std::string path = {}, int errorNumber = 0, Values values = {});
};

// An output name refused because it stands for one of the command's own
// inputs.
class OutputIsInput : public Error
{
public:
    explicit OutputIsInput(const std::string& file);
};

} // namespace tw
