#pragma once

#include "cg15/layout.h"
#include "fileio/identity.h"
#include "fileio/input_file.h"
#include "patch/plan.h"

#include <span>
#include <string>
#include <vector>

// The FPA patch script for the outside flashing tool.
namespace tw::fpa
{

// "ColourStyle[+Multifont][+BlankScreen].fpa", in the folder the user works in.
std::string fileName(bool multiFont, bool blankScreen);

// The value of the script's "Firmware=" line for a CG15 file's firmware
// name: a..z upper-cased, a control byte shown as "?".
std::string firmwareValue(const cg15::Text21& firmwareName);

// The whole script for a plan: the 17 header lines, one line per style
// body, the MultiFont and Blank Screen lines. Style tails and names are not
// part of a script.
std::string script(const cg15::Text21& firmwareName, const std::vector<patch::Edit>& plan);

// Writes the script for `plan` whole or not at all, into `folder` (the
// current directory by default); returns the path written. A plan that the
// in-place patch refuses is refused here too (patch::checkPlanFits(); the
// script's command words it), and no script is written: the flashing tool
// would write where no style is, or over what makes the file a CG15 file.
// A write-protected script of that name, or one that is among `inputs` (the
// CG15 file, the loaded styles, the MultiFont file: the files the command
// read), stays and gives Error::cannotCreate.
// With `undoFrom` (the CG15 file as loaded), the script's undo is written
// beside it with it (fpa_undo.h), the two whole or neither.
std::string write(const cg15::Layout& layout, const cg15::Text21& firmwareName, const std::vector<patch::Edit>& plan,
    const std::string& folder = ".", std::span<const FileIdentity> inputs = {}, const InputFile* undoFrom = nullptr);

} // namespace tw::fpa
