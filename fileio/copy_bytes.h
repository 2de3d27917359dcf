#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Moving bytes between open files with as little work as the platform
// allows: a clone that shares the blocks (FICLONE), an in-kernel copy
// (copy_file_range), else plain reads and writes. Where the platform lacks
// the first two (the page's WebAssembly build), they are left out when
// building and every copy takes the plain road. Each function is given the
// names of the files behind its descriptors, for its errors to tell; a
// failure injected by a test (fileio/faults.h) carries no error number.
namespace tw
{

// Writes all `length` bytes at the descriptor's position; throws
// Error::writeFailed when a write falls short.
void writeAll(int to, const std::string& toName, const uint8_t* data, size_t length);

// Writes all `length` bytes at `offset`, leaving the position alone;
// throws Error::writeFailed when a write falls short.
void writeAllAt(int to, const std::string& toName, int64_t offset, const uint8_t* data, size_t length);

// Makes the empty file `to` share every block of `from`, so that it holds
// the same bytes at no cost; false, with nothing written, where the file
// system cannot clone.
bool cloneWholeFile(int from, int to, const std::string& toName);

// Appends `length` bytes of `from`, starting at `offset`, to `to` at its
// position. Throws Error::readFailed when `from` ends early and
// Error::writeFailed when a write falls short.
void copyBytes(
    int from, const std::string& fromName, int64_t offset, int to, const std::string& toName, int64_t length);

} // namespace tw
