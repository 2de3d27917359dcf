#pragma once

// A patch written back over the user's own file by a front that works on a
// copy of it (the page): the file may have changed on disk since it was
// loaded, and writing it may be refused. What the front writes and the
// message it ends with are decided here; the front only reads the file's
// stamp and writes.

#include "commands/commands.h"

#include <cstdint>

namespace tw::commands
{

// What the system tells of a file without reading it: its length and the
// time of its last change (milliseconds, as the system gives them).
struct FileStamp {
    double size = 0;
    double lastModified = 0;
    bool operator==(const FileStamp&) const = default;
};

// Before a patch meant to be written back: nullptr while the user's file is
// as it was loaded, else the refusal (texts::fileChanged, in the user's
// language), and the command stops with nothing patched.
const char* refusalToWriteBack(const FileStamp& loaded, const FileStamp& now);

// Just before the write, once the patch has run.
struct WriteBackCheck {
    bool write = false; // the patched file may go over the user's file
    const char* message = ""; // the message the command ends with when it does not
};

// The loaded file changed since it was loaded: nothing goes over it
// (texts::fileChanged), the patched file is only offered to save.
// A patch that kept its ".tmp" (outcome KeptAsTemp) is never written back.
WriteBackCheck checkWriteBack(const FileStamp& loaded, const FileStamp& now, Outcome patch);

// The message once the write was tried: the patch's own when it went over
// the file, else the one of a patch kept beside the file (the patched file
// is offered to save, to be renamed before flashing).
const char* messageAfterWriteBack(bool written);

} // namespace tw::commands
