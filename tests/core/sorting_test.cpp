#include "fileio/sorting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Keyed = std::pair<int, int>; // a key, and where the element stood

bool byKey(const Keyed& a, const Keyed& b)
{
    return a.first < b.first;
}

std::vector<Keyed> keyed(const std::vector<int>& keys)
{
    std::vector<Keyed> out;
    for (size_t i = 0; i < keys.size(); ++i)
        out.emplace_back(keys[i], int(i));
    return out;
}

// Orders whose permutations have every shape of cycle: none, one of two,
// one through the whole list, several, and ties that must keep their order.
TEST(Sorting, ListsComeOutAsAStableSortPutsThem)
{
    const std::vector<std::vector<int>> cases = {
        {},
        { 7 },
        { 1, 2, 3, 4 },
        { 2, 1 },
        { 4, 3, 2, 1 },
        { 2, 3, 4, 5, 1 },
        { 5, 1, 2, 3, 4 },
        { 2, 1, 4, 3, 6, 5 },
        { 3, 3, 3 },
        { 2, 1, 2, 1, 2, 1 },
        { 0, 5, 0, 5, 3, 0 },
    };
    for (const std::vector<int>& keys : cases) {
        std::vector<Keyed> expected = keyed(keys);
        std::stable_sort(expected.begin(), expected.end(), byKey);
        std::vector<Keyed> sorted = keyed(keys);
        tw::sortStably(sorted, byKey);
        EXPECT_EQ(sorted, expected) << ::testing::PrintToString(keys);
    }
}

// Longer lists of few distinct keys, where ties are many and the cycles
// long: as a stable sort gives them, and the order of the indices alike.
TEST(Sorting, LongListsOfManyTiesKeepTheirOrder)
{
    std::mt19937 random(15);
    for (const size_t size : { size_t(17), size_t(1000), size_t(4099) }) {
        std::vector<int> keys(size);
        for (int& key : keys)
            key = int(random() % 5);
        std::vector<Keyed> expected = keyed(keys);
        std::stable_sort(expected.begin(), expected.end(), byKey);
        std::vector<Keyed> sorted = keyed(keys);
        tw::sortStably(sorted, byKey);
        EXPECT_EQ(sorted, expected) << size;
        const std::vector<size_t> order
            = tw::sortedOrder(keys.size(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
        ASSERT_EQ(order.size(), size);
        for (size_t i = 0; i < size; ++i)
            EXPECT_EQ(order[i], size_t(expected[i].second)) << size << " at " << i;
    }
}

// Each element is moved into its place, never copied: a list of what cannot
// be copied sorts, and nothing is lost on the way.
TEST(Sorting, ElementsAreMovedNotCopied)
{
    std::vector<std::unique_ptr<std::string>> names;
    for (const char* name : { "d", "b", "e", "a", "c" })
        names.push_back(std::make_unique<std::string>(name));
    tw::sortStably(names, [](const auto& a, const auto& b) { return *a < *b; });
    std::string joined;
    for (const auto& name : names) {
        ASSERT_TRUE(name);
        joined += *name;
    }
    EXPECT_EQ(joined, "abcde");
    std::vector<std::string> words = { "pear", "fig", "apple" };
    tw::sortStably(words, std::less<>());
    EXPECT_EQ(words, (std::vector<std::string> { "apple", "fig", "pear" }));
}

} // namespace
