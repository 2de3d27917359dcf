#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// The core's one sort, for lists of any kind. The order is found by
// indices, through a comparison called by pointer, so that the sorting code
// is in a program once rather than once for each kind of element and each
// comparison: the page's WebAssembly module carries every copy it is given.
// What it guarantees:
// - the order is stable: elements that compare equal keep their order;
// - it takes O(n log n) comparisons, and an index per element besides the
//   list itself.
// What it cannot do:
// - sort as quickly as a std::sort that inlines its comparison: each
//   comparison is a call, and a tie costs a second one. The core sorts
//   short lists, and the lines of an FPA script, where this is small beside
//   the reading.
namespace tw
{

// A comparison of two indices, as sortedOrder() calls it: it refers to the
// callable it is made from, which must outlive it.
class IndexOrder
{
public:
    template <typename Less>
    IndexOrder(const Less& less) // not explicit: made where it is passed
        : context_(&less)
        , call_([](const void* context, size_t a, size_t b) { return (*static_cast<const Less*>(context))(a, b); })
    {
    }
    bool operator()(size_t a, size_t b) const { return call_(context_, a, b); }

private:
    const void* context_;
    bool (*call_)(const void*, size_t, size_t);
};

// The indices 0 .. count - 1 in the order `less` puts them, indices that
// compare equal in their own order.
std::vector<size_t> sortedOrder(size_t count, IndexOrder less);

// `items` sorted by `less` (a comparison of two elements), stably.
template <typename T, typename Less> void sortStably(std::vector<T>& items, const Less& less)
{
    const auto byIndex = [&](size_t a, size_t b) { return less(items[a], items[b]); };
    std::vector<size_t> order = sortedOrder(items.size(), byIndex);
    // Each cycle of the order is followed once, each element moved once into
    // its place; an index that has its element is marked by pointing to itself.
    for (size_t start = 0; start < order.size(); ++start) {
        if (order[start] == start)
            continue;
        T held = std::move(items[start]);
        size_t at = start;
        while (order[at] != start) {
            const size_t from = order[at];
            items[at] = std::move(items[from]);
            order[at] = at;
            at = from;
        }
        items[at] = std::move(held);
        order[at] = at;
    }
}

} // namespace tw
