#pragma once

#include "fileio/identity.h"

#include <optional>
#include <span>
#include <string>

namespace tw
{

// Whether a new file may take the name `path`, replacing what stands there.
//
// Throws Error::cannotCreate(path) when it may not:
// - the name stands for one of `inputs` (the files the command reads: the
//   file being patched, a loaded style, ...) itself, through that name, a
//   link or another hard link: replacing it would lose those bytes;
// - a file stands there that is write-protected (no write permission), or
//   something that is no file (a folder): it stays as it is.
// A free name, a writable file or a symbolic link (replaced, never followed)
// passes. Checked before anything is written and again at the replacement.
// Returns what stands under the name, not followed (entryAt()), none where
// it is free: the one look at the name serves its caller too.
std::optional<FileIdentity> checkOutputName(const std::string& path, std::span<const FileIdentity> inputs);
inline std::optional<FileIdentity> checkOutputName(const std::string& path, const FileIdentity* keep = nullptr)
{
    return checkOutputName(path, keep ? std::span<const FileIdentity>(keep, 1) : std::span<const FileIdentity>());
}

} // namespace tw
