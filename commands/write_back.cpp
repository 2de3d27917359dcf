#include "commands/write_back.h"

#include "texts/texts.h"

namespace tw::commands
{

const char* refusalToWriteBack(const FileStamp& loaded, const FileStamp& now)
{
    return loaded == now ? nullptr : words::tr(texts::fileChanged);
}

WriteBackCheck checkWriteBack(const FileStamp& loaded, const FileStamp& now, Outcome patch)
{
    if (patch != Outcome::Patched)
        return { false, messageOf(patch) };
    if (const char* refusal = refusalToWriteBack(loaded, now))
        return { false, refusal };
    return { true, messageOf(patch) };
}

const char* messageAfterWriteBack(bool written)
{
    return messageOf(written ? Outcome::Patched : Outcome::KeptAsTemp);
}

} // namespace tw::commands
