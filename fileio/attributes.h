#pragma once

#include <string>

namespace tw
{

// Gives the file `to` what `from` carries besides its bytes: owner and group
// (where the process may set them), permission bits, extended attributes
// and the access control lists kept among them. An attribute the process
// may not set is left out; the permission bits are required and a failure
// to set them throws Error::writeFailed. The names are the files' own,
// for the errors to tell.
void copyAttributes(int from, const std::string& fromName, int to, const std::string& toName);

// Narrows the permission bits of `to`, a copy of `from`'s bytes, to those of
// `from`: nobody `from` keeps out may read the copy. The owner keeps write
// permission, so the copy can be replaced later. A failure to set them
// throws Error::writeFailed.
void limitPermissionsTo(int from, const std::string& fromName, int to, const std::string& toName);

} // namespace tw
