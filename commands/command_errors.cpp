#include "commands/command_errors.h"

#include <cerrno>

namespace tw::commands::errors
{

using Kind = Error::Kind;

Error notCg15(const std::string& file, const std::string& found, int64_t offset)
{
    return Error::raised(Kind::Declined, CommandReason::NotCg15, file, 0, { found, offset, 0 });
}

Error notSpColour(const std::string& file)
{
    return Error::raised(Kind::Declined, CommandReason::NotSpColour, file, 0);
}

Error notMultiFont(const std::string& file)
{
    return Error::raised(Kind::CannotOpen, CommandReason::NotMultiFont, file, 0);
}

Error cg15TooShort(const std::string& file, int64_t size, int64_t needed)
{
    return Error::raised(Kind::EndsEarly, CommandReason::Cg15TooShort, file, 0, { {}, size, needed });
}

Error spColourTooShort(const std::string& file, int64_t size, int64_t needed)
{
    return Error::raised(Kind::EndsEarly, CommandReason::SpColourTooShort, file, 0, { {}, size, needed });
}

Error multiFontTooShort(const std::string& file, int64_t size, int64_t needed)
{
    return Error::raised(Kind::EndsEarly, CommandReason::MultiFontTooShort, file, 0, { {}, size, needed });
}

Error backupIsTheFile(const std::string& cg15, const std::string& backup)
{
    return Error::raised(Kind::OutputIsInput, CommandReason::BackupIsTheFile, cg15, 0, { backup, 0, 0 });
}

Error notWritable(const std::string& file)
{
    return Error::raised(Kind::CannotCreate, CommandReason::NotWritable, file, EACCES);
}

Error outputIsTheCg15(const std::string& output)
{
    return Error::raised(Kind::OutputIsInput, CommandReason::OutputIsTheCg15, output, 0);
}

Error wouldReplace(const std::string& output)
{
    return Error::raised(Kind::CannotCreate, CommandReason::WouldReplace, output, EEXIST);
}

Error folderUnreadable(const std::string& folder, int errorNumber)
{
    return Error::raised(Kind::CannotOpen, CommandReason::FolderUnreadable, folder, errorNumber);
}

Error originalIsPatched(const std::string& original)
{
    return Error::raised(Kind::CannotOpen, CommandReason::OriginalIsPatched, original, 0);
}

} // namespace tw::commands::errors
