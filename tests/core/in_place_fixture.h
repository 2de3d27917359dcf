#pragma once

// A loaded CG15 file ready to be patched, shared by the tests of the
// in-place patch.
#include "cg15/cg15_file.h"
#include "patch/in_place.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <map>
#include <optional>

namespace inplace
{

using namespace tw;
using fixtures::Bytes;

// The request that patches the loaded `file` with `in`, as a command builds it.
inline patch::InPlaceRequest requestFor(
    const InputFile& file, const std::string& path, const patch::PlanInputs& in, bool backup)
{
    auto r = patch::requestFor(
        file, path, file.identity(), cg15::layoutOf(cg15::readContents(file), file.size()), patch::buildPlan(in));
    r.backupCg15 = backup;
    return r;
}

// A loaded CG15 file and the plan inputs of a patch of it.
struct Fixture {
    fixtures::TempDir dir;
    fixtures::Cg15Shape shape;
    Bytes original;
    std::string path;
    std::optional<InputFile> file;
    patch::PlanInputs in;

    explicit Fixture(const std::string& name = "phone.smg", fixtures::Cg15Shape s = {})
        : shape(s)
    {
        original = fixtures::cg15(shape);
        path = dir.write(name, original);
        file = InputFile::open(path);
        in.offsets = cg15::readContents(*file).offsets;
    }

    patch::InPlaceRequest request(bool backup = true) { return requestFor(*file, path, in, backup); }
};

inline patch::SlotInput slotWith(const std::string& name, uint8_t bodyByte)
{
    patch::SlotInput s;
    s.body.fill(bodyByte);
    s.newName = name;
    return s;
}

// What a patch must make of `original`, worked out here from the layout
// rather than from the plan.
inline Bytes expectedPatch(Bytes f, const fixtures::Cg15Shape& s, const std::map<int, patch::SlotInput>& slots,
    bool names, const Bytes* multiFont, bool blank)
{
    for (const auto& [k, slot] : slots) {
        const size_t record = size_t(s.styleTableOffset) + 264 * size_t(k - 1);
        std::copy(slot.body.begin(), slot.body.end(), f.begin() + long(record + 8));
        std::fill_n(f.begin() + long(record + 260), 4, 0);
        if (names) {
            const size_t entry = size_t(s.nameTableOffset) + 32 * size_t(k - 1);
            std::fill_n(f.begin() + long(entry), 21, 0);
            std::copy_n(slot.newName.begin(), std::min<size_t>(21, slot.newName.size()), f.begin() + long(entry));
        }
    }
    if (multiFont)
        std::copy(multiFont->begin() + 16, multiFont->begin() + 240, f.begin() + s.nameTableOffset + 224);
    if (blank)
        f[size_t(s.blankScreenOffset)] = 0;
    return f;
}

} // namespace inplace
