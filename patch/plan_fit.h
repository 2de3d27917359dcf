#pragma once

#include "cg15/layout.h"
#include "patch/plan.h"

#include <vector>

namespace tw::patch
{

// The one check both patches (in place and FPA script) make of a plan
// before anything is written, so that what one writes the other would too:
// - two edits that overlap, or one that lies outside the file, is refused
//   with errors::layoutBroken();
// - an edit that covers a byte the load reads to accept and name the file
//   (cg15::loadedSpansOf: the header's pointers, the DRM marker, the
//   firmware name) is refused with errors::editCoversLoaded(), whatever
//   bytes it would write there.
// The regions of options not chosen play no part: a marker in the MultiFont
// area does not stop a patch without the MultiFont patch.
// `OverLoaded::Allowed` lets edits cover those bytes: only for a script the
// user applies by force, where they asked for exactly its bytes.
enum class OverLoaded { Refused, Allowed };
void checkPlanFits(
    const cg15::Layout& layout, const std::vector<Edit>& plan, OverLoaded overLoaded = OverLoaded::Refused);

} // namespace tw::patch
