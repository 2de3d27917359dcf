#pragma once

#include <string>

namespace tw::patch
{

// Replaces the file `target` by a copy of the bytes of `source` (a ".Bak"),
// with the in-place patch's safety: the copy is staged, synced and put in
// place in one atomic step; `target` keeps its owner, mode, extended
// attributes and access lists; `target` is held against writers meanwhile
// and only the file that was opened is let go (see patchInPlace).
// Throws:
// - Error("Unable to open file \"...\"") when either cannot be opened;
// - Error("Unable to create file \"target\"") when `target` is the same file
//   as `source`, is write-protected, is a link that cannot be resolved, or
//   the file system refuses the replacement;
// - Refusal(refusal::fileInUse) when another program holds `target`;
// - Refusal(refusal::fileChanged) when `target` changed while it was copied.
void replaceWithCopyOf(const std::string& target, const std::string& source);

} // namespace tw::patch
