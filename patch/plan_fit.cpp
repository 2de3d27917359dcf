#include "patch/plan_fit.h"

#include "fileio/sorting.h"
#include "patch/patch_errors.h"

#include <algorithm>

namespace tw::patch
{

void checkPlanFits(const cg15::Layout& layout, const std::vector<Edit>& plan, OverLoaded overLoaded)
{
    std::vector<const Edit*> byOffset;
    byOffset.reserve(plan.size());
    for (const Edit& edit : plan)
        byOffset.push_back(&edit);
    sortStably(byOffset, [](const Edit* a, const Edit* b) { return a->offset < b->offset; });
    for (size_t i = 0; i < byOffset.size(); ++i) {
        const Edit& edit = *byOffset[i];
        const bool overlapsNext = i + 1 < byOffset.size() && byOffset[i + 1]->offset < edit.end();
        if (edit.offset < 0 || edit.end() > layout.fileSize || overlapsNext)
            throw errors::layoutBroken();
    }
    if (overLoaded == OverLoaded::Allowed)
        return;
    const auto spans = cg15::loadedSpansOf(layout);
    for (const Edit& edit : plan) {
        if (const cg15::LoadedSpan* under = cg15::loadedSpanUnder(spans, edit.offset, int64_t(edit.bytes.size())))
            throw errors::editCoversLoaded(*under, keyOf(edit.kind), edit.slot);
    }
}

} // namespace tw::patch
