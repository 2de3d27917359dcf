#pragma once

// A scratch folder for fuzz inputs, on a memory file system where there is
// one, so that the syncs of a patch cost little per run.
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz
{

using Bytes = std::vector<uint8_t>;

// The folder of this process, made once and made the current directory
// (so corpus paths given to a fuzzer must be absolute); removed at exit.
const std::string& scratchFolder();
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size);
Bytes readScratch(const std::string& name);
// Removes everything in the folder but the names in `keep`.
void clearScratch(const std::vector<std::string>& keep = {});
std::vector<std::string> scratchNames();

} // namespace fuzz
