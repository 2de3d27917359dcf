#pragma once

// Reading a row's request: the fields the rows share, each read in one way.
// A field that is missing takes the value the window starts with; one of
// the wrong type is a fault of the front that sent it (nlohmann's
// type_error).

#include "commands/commands.h"
#include "commands/extract.h"
#include "commands/registry.h"

#include <optional>
#include <string>
#include <vector>

namespace tw::commands::request
{

std::optional<std::string> optionalText(const Json& request, const char* key);
// A name as a request holds it: null where none is given (an empty name
// is none).
Json nameOrNull(const std::optional<std::string>& name);
Json nameOrNull(const std::string& name);
// The CG15 file a command works on: the request's "cg15", else the one the
// session loaded.
std::string cg15Of(const Json& request, const Session& session);

// A patch or a script: {"cg15", "slots": [six names or null], "multiFontFile",
// "styleBackup": [six], "storeNames", "multiFont", "blankScreen",
// "backupCg15", "folder", "backupFolder", "verify", "shown"}: "verify" and
// "shown" (the verdict's sentences, see verdictDocument) are the page's.
PatchRequest patchOf(const Json& request);
Json toJson(const PatchRequest& request);
// The same without files: a front that loaded them before.
Json toJson(const PatchOptions& options);

// {"cg15", "slots": [k, ...], "folder", "force"}.
ExtractRequest extractOf(const Json& request);
Json toJson(const ExtractRequest& request);

// The loading step of the commands on a CG15 file: the file loaded into
// the session as Load CG15 File loads it. One that is not a CG15 file throws
// Failure, worded as the window's message for it.
void loadCg15File(Session& session, const std::string& path, InputFile::Hold hold);

// The loading step of a patch, a plan or a script: the CG15 file, then each
// slot's SpColour file in order, as the window loads them; a request without
// a style loads nothing, as there is nothing to patch. A wrong file throws
// Failure, worded as the window's message for it.
void loadPatchFiles(Session& session, const PatchRequest& request, InputFile::Hold hold);

} // namespace tw::commands::request
