#pragma once

// Verify: what a patched CG15 file holds against its original, slot by slot
// and option by option, and whether any byte a patch may not change differs.

#include "commands/commands.h"
#include "commands/verdict.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace tw::commands
{

struct VerifyRequest {
    std::string patched;
    std::optional<std::string> original; // none: the ".Bak", found as restore finds it
    std::optional<std::string> backupFolder; // where that ".Bak" lies, as given to patch
    std::vector<std::string> styles; // SpColour files, or folders of them, to name the new styles by
};

// Compares the two files in one pass. Throws Failure when a file cannot be
// read, the original is no CG15 file or has a layout no patch could have
// been made on, the original is the patched file itself, or a given
// SpColour file is none.
Verdict verifyPatch(const VerifyRequest& request);

// A style a verdict names the new styles by: the file's name and its body.
struct KnownStyle {
    Name file;
    spcolour::Body body;
};

// The styles of the SpColour files and folders of them given: a folder's
// files that are no SpColour file are passed over; a file given that is
// none throws Failure.
std::vector<KnownStyle> knownStyles(const std::vector<std::string>& given);

// The comparison itself: `patched` (named `patchedName`) against `original`
// as loaded, in one pass.
Verdict compare(const InputFile& patched, const Name& patchedName, const InputFile& original,
    const cg15::Contents& originalContents, const Name& originalName, const std::vector<KnownStyle>& styles);

} // namespace tw::commands
