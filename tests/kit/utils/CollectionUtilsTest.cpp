/*
 * Covers shuffling of vectors and queues, and removal by index or value. Shuffles are judged by
 * sorting a copy back to the original, and by counting how often each order turns up. Seeded
 * generators keep most of these runs repeatable.
 */
#include "kit/utils/CollectionUtils.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>

using kit::CollectionUtils;

TEST(CollectionUtils, ShuffleKeepsTheElementsAndLeavesShortListsAlone) {
    std::mt19937 random(42);
    std::vector<int> empty;
    std::vector<int> one{7};
    CollectionUtils::Shuffle(empty, random);
    CollectionUtils::Shuffle(one, random);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});

    std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    bool moved = false;
    for (int i = 0; i < 5; ++i) {
        auto shuffled = list;
        // This overload takes no generator, so a single run could by chance return the original
        // order; five tries make that negligible.
        CollectionUtils::Shuffle(shuffled);
        moved = moved || shuffled != list;
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, list);
    }
    EXPECT_TRUE(moved);

    std::queue<int> queue;
    for (int v : list) {
        queue.push(v);
    }
    CollectionUtils::Shuffle(queue, random);
    std::vector<int> drained;
    for (; !queue.empty(); queue.pop()) {
        drained.push_back(queue.front());
    }
    EXPECT_NE(drained, list);
    std::sort(drained.begin(), drained.end());
    EXPECT_EQ(drained, list);
}

TEST(CollectionUtils, ShuffleDrawsEveryOrderOfThree) {
    std::mt19937 random(1);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 600; ++i) {
        std::vector<int> list{1, 2, 3};
        CollectionUtils::Shuffle(list, random);
        ++seen[list];
    }
    EXPECT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) {
        // Six orders share 600 draws, about 100 each, so a bound of 60 catches a skewed shuffle
        // while leaving room for normal spread.
        EXPECT_GT(count, 60);
    }
}

TEST(CollectionUtils, RemovalByIndexAndByItem) {
    std::vector<int> array{4, 5, 6};
    CollectionUtils::RemoveAt(array, 1);
    EXPECT_EQ(array, (std::vector<int>{4, 6}));

    std::vector<int> items{3, 1, 3, 2};
    CollectionUtils::Remove(items, 9);
    EXPECT_EQ(items, (std::vector<int>{3, 1, 3, 2}));
    // Just the first 3 goes; the later one stays.
    CollectionUtils::Remove(items, 3);
    EXPECT_EQ(items, (std::vector<int>{1, 3, 2}));
}
