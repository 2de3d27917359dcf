#include "patch/verify.h"
#include "fileio/sorting.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fcntl.h>

namespace tw::patch
{
namespace
{

// Large enough that the system's read-ahead keeps up, small enough to stay
// in the processor's cache while both blocks are compared.
constexpr int64_t blockLength = int64_t { 64 } * 1024;
// Equal stretches are skipped this many bytes at a time.
constexpr int64_t strideLength = 4096;

// The regions merged into sorted, disjoint spans: where a differing byte
// is allowed.
std::vector<Run> allowedSpans(const std::vector<Region>& regions)
{
    std::vector<Run> spans;
    spans.reserve(regions.size());
    for (const Region& r : regions)
        spans.push_back({ r.offset, r.length });
    sortStably(spans, [](const Run& a, const Run& b) { return a.offset < b.offset; });
    std::vector<Run> merged;
    for (const Run& s : spans) {
        if (!merged.empty() && s.offset <= merged.back().offset + merged.back().length)
            merged.back().length
                = std::max(merged.back().offset + merged.back().length, s.offset + s.length) - merged.back().offset;
        else
            merged.push_back(s);
    }
    return merged;
}

// Counts differing bytes outside the allowed spans, in file order.
class OutsideTally
{
public:
    OutsideTally(std::vector<Run> allowed, Comparison& into)
        : allowed_(std::move(allowed))
        , into_(into)
    {
    }

    void differs(int64_t offset)
    {
        while (next_ < allowed_.size() && allowed_[next_].offset + allowed_[next_].length <= offset)
            ++next_;
        if (next_ < allowed_.size() && allowed_[next_].offset <= offset)
            return;
        ++into_.outsideBytes;
        if (runEnd_ == offset) {
            ++runEnd_;
            if (!into_.outsideRuns.empty() && keptLast_)
                ++into_.outsideRuns.back().length;
            return;
        }
        ++into_.outsideRunCount;
        runEnd_ = offset + 1;
        keptLast_ = into_.outsideRuns.size() < runsKept;
        if (keptLast_)
            into_.outsideRuns.push_back({ offset, 1 });
    }

private:
    std::vector<Run> allowed_;
    Comparison& into_;
    size_t next_ = 0;
    int64_t runEnd_ = -1;
    bool keptLast_ = false;
};

// Copies the part of [from, from + length) that `region` covers into `out`.
void take(const Region& region, int64_t from, const uint8_t* bytes, int64_t length, std::vector<uint8_t>& out)
{
    const int64_t start = std::max(region.offset, from);
    const int64_t end = std::min(region.end(), from + length);
    if (start >= end)
        return;
    // `out` holds the region's bytes, so the place in it fits its iterator's
    // difference (32 bits in WebAssembly).
    const auto into = static_cast<std::ptrdiff_t>(start - region.offset);
    std::copy(bytes + (start - from), bytes + (end - from), out.begin() + into);
}

// The bytes of a region the file has, as long as it has them.
int64_t lengthIn(const Region& r, int64_t fileSize)
{
    return std::clamp<int64_t>(fileSize - r.offset, 0, r.length);
}

void readAhead(const InputFile& file)
{
#ifdef POSIX_FADV_SEQUENTIAL
    (void)::posix_fadvise(file.descriptor(), 0, 0, POSIX_FADV_SEQUENTIAL);
#else
    (void)file;
#endif
}

} // namespace

std::vector<Region> patchableRegions(const cg15::Offsets& offsets)
{
    PlanInputs widest;
    widest.offsets = offsets;
    for (auto& slot : widest.slots)
        slot = SlotInput {};
    widest.storeNames = true;
    widest.multiFont = multifont::Data {};
    widest.blankScreen = true;
    std::vector<Region> regions;
    for (const Edit& e : buildPlan(widest))
        regions.push_back({ e.kind, e.slot, e.offset, int64_t(e.bytes.size()) });
    return regions;
}

Comparison compareFiles(const InputFile& original, const InputFile& patched, const cg15::Offsets& offsets)
{
    Comparison c;
    c.sizeBefore = original.size();
    c.sizeAfter = patched.size();
    const std::vector<Region> regions = patchableRegions(offsets);
    for (const Region& r : regions)
        c.regions.push_back({ r, std::vector<uint8_t>(size_t(lengthIn(r, c.sizeBefore))),
            std::vector<uint8_t>(size_t(lengthIn(r, c.sizeAfter))) });
    OutsideTally tally(allowedSpans(regions), c);
    readAhead(original);
    readAhead(patched);

    const int64_t shared = std::min(c.sizeBefore, c.sizeAfter);
    std::vector<uint8_t> a(static_cast<size_t>(blockLength));
    std::vector<uint8_t> b(static_cast<size_t>(blockLength));
    for (int64_t at = 0; at < shared; at += blockLength) {
        const int64_t n = std::min(blockLength, shared - at);
        original.readAt(at, std::span(a).first(size_t(n)));
        patched.readAt(at, std::span(b).first(size_t(n)));
        for (RegionBytes& r : c.regions) {
            take(r.region, at, a.data(), n, r.before);
            take(r.region, at, b.data(), n, r.after);
        }
        for (int64_t s = 0; s < n; s += strideLength) {
            const int64_t m = std::min(strideLength, n - s);
            if (std::memcmp(a.data() + s, b.data() + s, size_t(m)) == 0)
                continue;
            for (int64_t i = s; i < s + m; ++i) {
                if (a[size_t(i)] != b[size_t(i)])
                    tally.differs(at + i);
            }
        }
    }
    // Region bytes past the shared length (only when the lengths differ):
    // read from the longer file directly.
    for (RegionBytes& r : c.regions) {
        const int64_t from = std::max(r.region.offset, shared);
        if (c.sizeBefore > shared && from < r.region.offset + int64_t(r.before.size()))
            original.readAt(from, std::span(r.before).subspan(size_t(from - r.region.offset)));
        if (c.sizeAfter > shared && from < r.region.offset + int64_t(r.after.size()))
            patched.readAt(from, std::span(r.after).subspan(size_t(from - r.region.offset)));
    }
    return c;
}

} // namespace tw::patch
