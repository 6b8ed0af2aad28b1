#pragma once

#include <string>

namespace kit {

// An integer stored under its own key.
class KitInt {
public:
    KitInt(std::string key, int defaultValue) : key(std::move(key)), value(defaultValue) {}

    int Get() const;
    // Remembers, stores and flushes at once.
    void Set(int newValue);
    const std::string& Key() const { return key; }

private:
    std::string key;
    int value;
};

} // namespace kit
