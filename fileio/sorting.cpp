#include "fileio/sorting.h"

#include <algorithm>
#include <numeric>

namespace tw
{

std::vector<size_t> sortedOrder(size_t count, IndexOrder less)
{
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t(0));
    // The index breaks ties, which makes the one unstable sort stable.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return less(a, b) || (!less(b, a) && a < b); });
    return order;
}

} // namespace tw
