#pragma once

#include "fileio/input_file.h"
#include "fileio/outputs.h"
#include "patch/fpa_reader.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

// The script that undoes an FPA script: the script byte for byte, each
// patch line carrying the bytes the CG15 file holds at its offset now (in
// upper-case hex) and "Undo " before the Description= value. The offsets as
// written, the spacing, a byte order mark, the line ends, the empty lines and
// a last line without a line end are all kept.
//
// The script's text is copied from its source once more, since the reader
// keeps none of it: what is copied is used only as the script read, its
// CRC-32 and its length those the reader found. A script rewritten since is
// refused as changed, never half carried into an undo.
namespace tw::fpa
{

// "STEM-Undo.fpa" for the script `scriptPath` (its last component, without
// its extension).
std::string undoFileName(const std::string& scriptPath);

// The undo script's bytes, in order, a block at a time.
using UndoBytes = std::function<void(std::span<const uint8_t> bytes)>;

// Makes the undo script of `script` (read from `source`) against `cg15`,
// streamed: the script and the file are read in blocks and each block of
// the undo goes to `out` as it is made. Throws, before anything goes to
// `out`, errors::script(scriptName, LinePastEnd, ...) for a line whose bytes
// lie past the end of `cg15`, as there is nothing to take back there; and,
// once the script's last byte was read, Error::fileChanged(scriptName) when
// the script read again is not the one read (its CRC-32 or its length
// differ). A caller must not use what `out` was given before the call
// returns.
void makeUndo(const Source& source, const Script& script, const std::string& scriptName, const InputFile& cg15,
    const UndoBytes& out);

// makeUndo() into a file staged as `path` among `outputs`, as readable as
// `cg15` is (it holds its bytes). Throws what makeUndo() throws, with the
// staged file dropped unplaced when `outputs` is; the caller places it
// (Outputs::commit()) after checks of its own.
void stageUndo(Outputs& outputs, const std::string& path, const Source& source, const Script& script,
    const std::string& scriptName, const InputFile& cg15);

} // namespace tw::fpa
