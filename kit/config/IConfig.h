#pragma once

namespace kit {

// A configuration asset: builds its derived lookup tables once, right after it is loaded.
class IConfig {
public:
    virtual ~IConfig() = default;
    virtual void OnMapValue() = 0;
};

} // namespace kit
