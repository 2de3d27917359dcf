#pragma once

#include <cstdint>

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

// Starts writing the dirty pages of `fd` from `offset` for `length` bytes
// (0: to the end of the file), without waiting.
void startWriteback(int fd, int64_t offset = 0, int64_t length = 0) noexcept;

// Waits until the pages of that range that were being written are written,
// and starts the rest: the copy that asks for it keeps only a bounded
// amount of its data dirty, so the kernel does not throttle it.
void awaitWriteback(int fd, int64_t offset, int64_t length) noexcept;

} // namespace tw
