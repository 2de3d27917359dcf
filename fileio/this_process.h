#pragma once

#include <sys/types.h>

// This process's id, which several parts of the file layer ask to tell
// state of their own from state a forked child inherited from its parent.
//
// What it guarantees: the same answer as getpid(), asked of the kernel
// once and again only in the child of a fork() (a pthread_atfork handler
// forgets it there). What it cannot see: a child made by a raw clone() that
// runs no fork handlers and then goes on running this program's code
// (posix_spawn's and vfork's children run nothing of it before exec).
namespace tw
{

pid_t thisProcessId() noexcept;

} // namespace tw
