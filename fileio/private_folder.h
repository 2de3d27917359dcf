#pragma once

// The user's own folders for what Tintwright keeps between its commands: the
// locks by which the user's commands keep out of each other's way, and the
// records a later command must find after a crash.
//
// What it guarantees:
// - a folder handed out is a real folder (never a link), owned by the
//   process's user, with mode 0700, on a local file system (not NFS or SMB,
//   whose locks are not to be trusted), and its parent cannot be written by
//   another user unless it is sticky: nobody else can create, read, lock,
//   remove or swap anything in it;
// - it is found once per process and held by its descriptor, so a later
//   rename of the path changes nothing for the running command;
// - a folder that is missing is made with mode 0700 (and so are missing
//   parents of a cache or state folder, as the base-directory rules ask).
// What it cannot do: keep out root; find one folder for two commands of one
// user that run with different environments (another XDG_RUNTIME_DIR or
// HOME): they then use different folders and do not see each other's locks.
namespace tw::private_folder
{

// Where locks live: $XDG_RUNTIME_DIR/tintwright, else
// $XDG_CACHE_HOME/tintwright (or ~/.cache/tintwright), else
// /tmp/tintwright-UID: the first that passes the checks above. -1 when none
// does (and always in the browser, which runs one command at a time).
int lockFolder();

// Where records that must outlive a reboot live: $XDG_STATE_HOME/tintwright
// (or ~/.local/state/tintwright). -1 when it does not pass the checks.
int stateFolder();

} // namespace tw::private_folder
