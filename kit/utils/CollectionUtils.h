#pragma once

#include <algorithm>
#include <cstddef>
#include <queue>
#include <random>
#include <utility>
#include <vector>

#include "kit/utils/KitRandom.h"

namespace kit {

// Shuffling and removal for lists, queues and arrays (std::vector serves for both lists and
// arrays). The shuffles take a generator for tests and default to the game's random source.
class CollectionUtils {
public:
    // Fisher-Yates: while n > 1, draw k in [0, n-1], step n down and swap the elements k and n.
    template <typename T, typename Random>
    static void Shuffle(std::vector<T>& list, Random& random) {
        std::size_t n = list.size();
        while (n > 1) {
            std::size_t k = std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
            --n;
            std::swap(list[k], list[n]);
        }
    }
    template <typename T> static void Shuffle(std::vector<T>& list) {
        Shuffle(list, KitRandom::Generator());
    }

    // Replaces the queue by one holding the same elements in shuffled order.
    template <typename T, typename Random>
    static void Shuffle(std::queue<T>& queue, Random& random) {
        std::vector<T> list;
        list.reserve(queue.size());
        while (!queue.empty()) {
            list.push_back(std::move(queue.front()));
            queue.pop();
        }
        Shuffle(list, random);
        for (T& item : list) {
            queue.push(std::move(item));
        }
    }
    template <typename T> static void Shuffle(std::queue<T>& queue) {
        Shuffle(queue, KitRandom::Generator());
    }

    // Removes the element at `index`, which must lie within the array.
    template <typename T> static void RemoveAt(std::vector<T>& array, std::size_t index) {
        array.erase(array.begin() + static_cast<std::ptrdiff_t>(index));
    }

    // Removes the first element equal to `item`, if there is one. (Named apart from RemoveAt so
    // that an array of integers cannot mistake an item for an index.)
    template <typename T> static void Remove(std::vector<T>& array, const T& item) {
        if (auto it = std::find(array.begin(), array.end(), item); it != array.end()) {
            array.erase(it);
        }
    }
};

} // namespace kit
