#pragma once

// Where the native fronts find the compiled catalogs: the folder
// share/locale beside the folder that holds the running program, so that
// an installed /usr/bin/tintwright reads /usr/share/locale, and a program
// in a build folder (build/release/cli/tintwright-cli) the catalogs that
// build compiled (build/release/share/locale), whoever starts it and from
// wherever.

#include <string>

namespace tw::words
{

// <folder of the running program>/../share/locale; the installed one when
// the program cannot be found (no /proc).
std::string localeFolderBesideProgram();

} // namespace tw::words
