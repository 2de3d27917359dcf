#pragma once

#include "fileio/identity.h"
#include "fileio/input_file.h"
#include "fileio/outputs.h"
#include "patch/fpa_reader.h"

#include <span>
#include <string>

// The script that undoes an FPA script: the script byte for byte, each
// patch line carrying the bytes the CG15 file holds at its offset now (in
// upper-case hex) and "Undo " before the Description= value. The offsets as
// written, the spacing, a byte order mark, the line ends, the empty lines and
// a last line without a line end are all kept.
namespace tw::fpa
{

// "STEM-Undo.fpa" for the script `scriptPath` (its last component, without
// its extension).
std::string undoFileName(const std::string& scriptPath);

// Stages the undo script of `script` (read from `source`) against `cg15`
// as `path` among `outputs`, streamed: the script and the file are read in
// blocks. A line whose bytes lie past the end of `cg15` is refused
// (errors::script(scriptName, LinePastEnd, ...)), as there is nothing to
// take back there.
void stageUndo(Outputs& outputs, const std::string& path, const Source& source, const Script& script,
    const std::string& scriptName, const InputFile& cg15);

// Writes the undo script into `folder` whole or not at all; returns the path
// written. No name among `inputs` (the script, the CG15 file) is written
// over: that is Error::cannotCreate.
std::string writeUndo(const Source& source, const Script& script, const std::string& scriptName, const InputFile& cg15,
    const std::string& folder, std::span<const FileIdentity> inputs);

} // namespace tw::fpa
