#pragma once

// The file layer, one safety rule per file:
//   identity.h         what tells a file from another and from its later self
//   input_file.h       a loaded file, read with cooperating writers kept out
//   write_exclusion.h  a loaded file held against writers while it is replaced
//   staged_file.h      new files that appear whole or not at all
//   outputs.h          a command's new files: never an input, named together
//   replacement.h      the one way a file the user has is replaced
//   output_name.h      which names a new file may take
//   attributes.h       what a replacement carries over besides the bytes, and
//                      the permission bits a new file is created with
//   copy_bytes.h       cloning and copying bytes between open files
//   staging_names.h    short staging names, removed on interrupting signals
//   paths.h            names of files and folders
#include "fileio/identity.h"
#include "fileio/input_file.h"
#include "fileio/output_name.h"
#include "fileio/outputs.h"
#include "fileio/paths.h"
#include "fileio/replacement.h"
#include "fileio/staged_file.h"
#include "fileio/write_exclusion.h"
