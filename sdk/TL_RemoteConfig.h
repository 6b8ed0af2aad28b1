#pragma once

#include "engine/base/Result.h"
#include "kit/config/KitBaseConfig.h"
#include "sdk/RemoteConfigData.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <string_view>
#include <vector>

namespace sdk {

// The asset that declares every remote tunable with its type and default
// ("RemoteConfig/RemoteConfigData"). Lookups compare keys exactly, in array order; the first
// match wins.
class TL_RemoteConfig : public kit::KitBaseConfig {
public:
    static constexpr const char* PATH = "RemoteConfig/RemoteConfigData";
    static constexpr const char* TYPE_NAME = "TL_RemoteConfig";

    explicit TL_RemoteConfig(std::vector<RemoteConfigData> data) : _data(std::move(data)) {}

    const std::vector<RemoteConfigData>& Data() const { return _data; }
    const RemoteConfigData* Find(std::string_view key) const;
    void OnMapValue() override {}

    // Reads the asset's JSON; the error names the entry and member that are wrong.
    static engine::Result<std::shared_ptr<kit::KitBaseConfig>> FromAsset(const nlohmann::json& j);
    // Lets the resource loader read the asset type (idempotent).
    static void Register();
    // The shipped asset through the resource cache, or null when it is missing or broken (the
    // loader has logged why).
    static std::shared_ptr<TL_RemoteConfig> LoadShared();

private:
    std::vector<RemoteConfigData> _data;
};

} // namespace sdk
