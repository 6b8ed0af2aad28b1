#pragma once

#include <string>

namespace kit {

// A string stored under its own key.
class KitString {
public:
    KitString(std::string key, std::string defaultValue)
        : key(std::move(key)), value(std::move(defaultValue)) {}

    std::string Get() const;
    // Remembers, stores and flushes at once.
    void Set(std::string newValue);
    const std::string& Key() const { return key; }

private:
    std::string key;
    std::string value;
};

} // namespace kit
