#pragma once

#include "cg15/layout.h"
#include "fileio/input_file.h"

#include <array>
#include <string>

// "MultiFontInfo.Data": ready-made bytes for the MultiFont area, supplied
// apart from the program and looked up in the folder the user works in.
namespace tw::multifont
{

inline constexpr const char* fileName = "MultiFontInfo.Data";
inline constexpr int signatureLength = 13; // bytes the availability test reads
inline constexpr int dataOffset = 16;
using Data = std::array<uint8_t, cg15::multiFontLength>;
inline constexpr int usableLength = dataOffset + cg15::multiFontLength; // a usable file holds at least this

// True when the file is there, readable, and carries "M", "F", "D" at
// offsets 0, 5 and 9. Never throws: an unusable file is simply not there.
bool isAvailable(const std::string& path = fileName);
// The same test on a file already open: true when it carries the signature.
bool hasSignature(const InputFile& file);

// The 224 patch bytes at offset 16. Throws "Unable to open file" for a
// missing file and "Stream read error" for one of fewer than 240 bytes.
Data readData(const std::string& path = fileName);
Data readData(const InputFile& file);

} // namespace tw::multifont
