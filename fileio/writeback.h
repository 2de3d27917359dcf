#pragma once

// Asking the kernel to write a file's pages to disk ahead of its sync, so
// that the sync finds them written or on their way and waits for this
// file's own pages only (a sync of the whole file system would wait for
// every program's).
//
// What it guarantees: nothing about durability. Only fsync() makes a file
// last; these calls are hints that shorten it, and where the platform has
// none (not Linux, the page's WebAssembly build) or the file system
// refuses, they quietly do nothing.
namespace tw
{

// Starts writing the dirty pages of `fd` that are not on their way yet,
// without waiting.
void startWriteback(int fd) noexcept;

} // namespace tw
