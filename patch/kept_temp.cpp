#include "patch/kept_temp.h"

#include "fileio/paths.h"
#include "patch/patch_errors.h"

#include <algorithm>
#include <cstring>

namespace tw::patch
{
namespace
{

constexpr size_t compareChunk = size_t(1) << 20;

// Whether `kept` holds `cg15` with the edits of `plan` written over it.
bool holdsThePatch(const InputFile& kept, const InputFile& cg15, int64_t size, const std::vector<Edit>& plan)
{
    if (kept.size() != size)
        return false;
    std::vector<uint8_t> expected(compareChunk);
    std::vector<uint8_t> found(compareChunk);
    for (int64_t at = 0; at < size; at += int64_t(compareChunk)) {
        const auto n = size_t(std::min<int64_t>(int64_t(compareChunk), size - at));
        cg15.readAt(at, { expected.data(), n });
        for (const Edit& edit : plan) {
            const int64_t from = std::max(at, edit.offset);
            const int64_t to = std::min(at + int64_t(n), edit.end());
            if (from < to)
                std::memcpy(expected.data() + size_t(from - at), edit.bytes.data() + size_t(from - edit.offset),
                    size_t(to - from));
        }
        kept.readAt(at, { found.data(), n });
        if (std::memcmp(expected.data(), found.data(), n) != 0)
            return false;
    }
    return true;
}

} // namespace

std::optional<FileIdentity> keptTempToReplace(const std::string& temp, const InputFile& cg15, int64_t size,
    const std::vector<Edit>& plan, std::span<const FileIdentity> inputs)
{
    const auto entry = entryAt(temp);
    if (!entry || entry != identityAt(temp) || !isRegularFile(temp) || isWritable(temp))
        return std::nullopt;
    if (std::any_of(inputs.begin(), inputs.end(), [&](const FileIdentity& input) { return input.sameFileAs(*entry); }))
        return std::nullopt;
    const InputFile kept = InputFile::open(temp);
    if (kept.identity() == *entry && holdsThePatch(kept, cg15, size, plan))
        return kept.identity();
    throw errors::keptTempStands(temp);
}

} // namespace tw::patch
