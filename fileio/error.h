#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace tw
{

// The reasons the file layer raises an error for, beside its kind: checks of
// its own that a file cannot be used as it is. Each layer above names the
// reasons it raises in an enum of its own (patch/patch_errors.h,
// commands/command_errors.h), which rides in the same Error (see reason()):
// nothing here knows them. The words for every reason are the commands'
// (commands/error_words.h): here they are data only.
enum class FileReason {
    FileChanged, // Declined: the file is not, or no longer, the one that was loaded
    HeldByTintwright, // Declined: another Tintwright window or command has it loaded
    HeldByWriter, // Declined: another program has it open for writing
    // CannotOpen: another Tintwright command holds the file to replace it;
    // values().text names that command and values().at is its process id
    // (0: not known)
    BeingReplaced,
    // CannotCreate: another Tintwright command places its outputs in the
    // folder (path()); values() name it as for BeingReplaced
    FolderBusy,
};

// What a kind or a reason of an error is told with, beside its file and its
// error number (see each for which it needs).
struct ErrorValues {
    std::string text;
    int64_t at = 0;
    int64_t needed = 0;
};

// Every failure the core reports, as one value: what kind of failure, why
// (a reason of the layer that raised it, where a check of the program's own
// did), the file it concerns (path(), as bytes; empty where the failing step
// does not know it), the system's error number of the call that failed (0
// where no call failed: a file that ends early, a file that opens but is no
// regular file, a name refused by the program's own check) and the values
// its kind or reason is told with. It is made by the named factories below
// and by those of the layers above, and thrown as it is. The number is taken
// where the failure is raised, so whatever runs while the exception unwinds
// cannot change it. what() is a fixed tag for logs; the texts a user reads
// come from commands/error_words.h.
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
        Declined, // a command declined to run: see its reason
    };

    using Values = ErrorValues;

    // A failure told by its text alone; what() is that text.
    explicit Error(const std::string& text);

    static Error cannotOpen(const std::string& file, int errorNumber);
    static Error cannotCreate(const std::string& file, int errorNumber);
    // An output name that stands for one of the command's own inputs.
    static Error outputIsInput(const std::string& file);
    // `number` is the text that does not form a number.
    static Error invalidInteger(const std::string& number);
    // A failed read: errorNumber 0 means the file ended before the bytes asked for.
    static Error readFailed(const std::string& file, int errorNumber);
    static Error writeFailed(const std::string& file, int errorNumber);

    // The file layer's reasons (FileReason above).
    static Error fileChanged(const std::string& file = {});
    static Error heldByTintwright(const std::string& file = {});
    static Error heldByWriter();
    // `holder` and `pid` name the command that holds it (empty and 0 where
    // it left no name).
    static Error beingReplaced(const std::string& file, const std::string& holder, int64_t pid);
    static Error folderBusy(const std::string& folder, const std::string& holder, int64_t pid);

    // An error raised for `reason`, a reason of a layer above (an enum of
    // its own): for that layer's named factories.
    template <typename Reason>
    static Error raised(Kind kind, Reason reason, std::string file, int errorNumber, Values values = {})
    {
        static_assert(std::is_enum_v<Reason>);
        return Error(kind, std::move(file), errorNumber, &ReasonTag<Reason>::id, int(reason), std::move(values));
    }

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    int errorNumber() const { return errorNumber_; }
    const Values& values() const { return values_; }
    // Its reason, where it was raised for one of the reasons `Reason` (a
    // layer's enum) names.
    template <typename Reason> std::optional<Reason> reason() const
    {
        if (reasonTag_ != &ReasonTag<Reason>::id)
            return std::nullopt;
        return Reason(reasonCode_);
    }
    // Raised for a reason of any layer, not only by its kind.
    bool hasReason() const { return reasonTag_ != nullptr; }

private:
    // One address per reason enum: what tells the layers' reasons apart.
    template <typename Reason> struct ReasonTag {
        static constexpr char id = 0;
    };

    Error(Kind kind, std::string path, int errorNumber, const char* reasonTag, int reasonCode, Values values);

    Kind kind_ = Kind::Other;
    std::string path_;
    int errorNumber_ = 0;
    const char* reasonTag_ = nullptr;
    int reasonCode_ = 0;
    Values values_;
};

// Error::outputIsInput(file), spelt as the code that names it as a type
// does.
inline Error OutputIsInput(const std::string& file)
{
    return Error::outputIsInput(file);
}

// Whether a call failed only because the file system or the kernel does not
// offer it (an exchange of names, access lists), so that the caller may go
// its other way.
bool isNotSupported(int errorNumber);

} // namespace tw
