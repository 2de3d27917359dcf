#pragma once

#include "fileio/input_file.h"

#include <string>
#include <sys/types.h>

namespace tw
{

// Who may reach a file through the folders above it, for a copy of its
// bytes: a copy written into another folder must not be readable by a class
// of users (the group class, the other class) that the folders on the
// file's way keep out. A copy beside the file, in its own folder, is reached
// through those very folders, which then keep out whom they keep out.
//
// The read bits, of S_IRGRP and S_IROTH, that a copy of `file` written into
// `folder` may keep as far as the folders are concerned:
// - both when `folder` is the file's own folder (the same device and inode
//   as the folder its real path, links resolved, ends in);
// - else only those of the classes that every folder from "/" down to the
//   file's own folder lets search it: the search (x) bit of the class in the
//   folder's mode, or where the folder has an access list, its entries (the
//   other class: the "other" entry; the group class: the owning group's
//   entry and the mask, which the mode shows in its place). A named user or
//   group that the list keeps out may be anyone to the copy, so such an
//   entry keeps both classes out;
// - and never the group's bit where `folder` has a default access list that
//   names users or groups who may read: a file made there gives each of
//   them the group bits it is created with (through its mask).
// The safe side wins wherever it cannot tell: a folder it cannot examine
// (not stat-able, an access list it cannot read) keeps both classes out,
// so does a file whose real path it cannot find again (removed since it
// was opened), and a default list it cannot read counts as naming readers.
//
// What it cannot see: a folder changed while or after it looks (a later
// chmod or rename); other ways to the file (a bind mount, another hard
// link); who is in a class (the group the folders let through need not be
// the copy's group). The folder's owner counts for nothing: they may let
// themselves through at will. The WebAssembly build has no real folders:
// there the copy keeps both bits.
mode_t readersThroughFoldersOf(const InputFile& file, const std::string& folder);

} // namespace tw
