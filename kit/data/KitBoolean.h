#pragma once

#include <string>

namespace kit {

// A flag stored under its own key as the integer 1 or 0. Only a stored 1 reads as true, so a
// value damaged into anything else reads as false.
class KitBoolean {
public:
    KitBoolean(std::string key, bool defaultValue) : key(std::move(key)), value(defaultValue) {}

    bool Get() const;
    // Remembers, stores and flushes at once.
    void Set(bool newValue);
    const std::string& Key() const { return key; }

private:
    std::string key;
    bool value;
};

} // namespace kit
