#pragma once

#include "kit/config/IConfig.h"

#include <string>

namespace kit {

// Base of every configuration asset. fileUrl and enable serve editor tooling and are never
// read from or written to JSON.
class KitBaseConfig : public IConfig {
public:
    std::string fileUrl;
    bool enable = true;

    virtual void OnPostImported() {}
    virtual void OnGuiEnable() {}
    void OnMapValue() override = 0;
};

} // namespace kit
