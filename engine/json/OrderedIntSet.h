#pragma once

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// A set of ints that remembers insertion order, so a saved set reads back and writes out in the
// order its members were added. Sets here hold a level's cats, a few dozen at most, so a linear
// search beats hashing.
class OrderedIntSet {
public:
    OrderedIntSet() = default;
    OrderedIntSet(std::initializer_list<int> values) {
        for (int v : values) {
            Add(v);
        }
    }

    // False when `value` was already present.
    bool Add(int value) {
        if (Contains(value)) {
            return false;
        }
        values.push_back(value);
        return true;
    }
    bool Remove(int value) { return std::erase(values, value) > 0; }
    bool Contains(int value) const {
        return std::find(values.begin(), values.end(), value) != values.end();
    }
    void Clear() { values.clear(); }
    std::size_t Size() const { return values.size(); }
    bool Empty() const { return values.empty(); }
    const std::vector<int>& Values() const { return values; }
    std::vector<int>::const_iterator begin() const { return values.begin(); }
    std::vector<int>::const_iterator end() const { return values.end(); }

    bool operator==(const OrderedIntSet&) const = default;

private:
    std::vector<int> values;
};

inline void to_json(nlohmann::ordered_json& j, const OrderedIntSet& set) {
    j = set.Values();
}

} // namespace engine
