#pragma once

#include "fileio/input_file.h"

#include <string>
#include <sys/types.h>

namespace tw
{

// Gives the file `to` what `from` carries besides its bytes: owner and group
// (where the process may set them), permission bits, extended attributes
// and the access control lists kept among them. An attribute the process
// may not set is left out; the permission bits are required and a failure
// to set them throws Error::writeFailed. The names are the files' own,
// for the errors to tell.
void copyAttributes(int from, const std::string& fromName, int to, const std::string& toName);

// The permission bits a new file is created with. They go to the open()
// that makes it, so that it is never wider than this, not for a moment
// while its bytes are written (the umask narrows them further).
//
// A file anyone may read whom the umask lets: the FPA script, made of the
// user's own style files.
inline constexpr mode_t readableAsTheUmaskAllows = 0666;
// A file written into `folder` that holds bytes of `from` (a backup, a
// style backup, an extracted style): nobody `from` keeps out may read it,
// neither by its own permission bits nor by the folders on its way (see
// path_privacy.h), and its owner may read and write it (so that a later run
// can replace it). Owner only when `from` cannot be asked.
mode_t permissionsForCopyOf(const InputFile& from, const std::string& folder);
// The file that takes `from`'s place: `from`'s read and write bits at most,
// until copyAttributes gives it exactly `from`'s.
mode_t permissionsForReplacementOf(const InputFile& from);

} // namespace tw
