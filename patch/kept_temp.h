#pragma once

#include "fileio/identity.h"
#include "fileio/input_file.h"
#include "patch/plan.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tw::patch
{

// A ".tmp" that an earlier patch kept when it could not replace the CG15
// file stands write-protected, as that file was. The user was told to
// rename and flash it, so a later patch replaces it only when it holds the
// very bytes this patch makes of `cg15` (the loaded file, `size` bytes long)
// by `plan`: then its identity is returned, for Outputs::mayReplaceProtected.
// Any other write-protected file there is refused with
// errors::keptTempStands(temp) before anything is written. A free name, a
// writable file, a link, anything but a file, or one of the command's
// `inputs` returns none: the outputs' own check deals with it.
std::optional<FileIdentity> keptTempToReplace(const std::string& temp, const InputFile& cg15, int64_t size,
    const std::vector<Edit>& plan, std::span<const FileIdentity> inputs);

} // namespace tw::patch
