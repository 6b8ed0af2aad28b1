#pragma once

#include "engine/base/Result.h"
#include "kit/config/KitBaseConfig.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kit {

// Which C++ type a config asset file is. The type is named by the file's "$type" member when it
// has one, else by the file's name ("CollectionItemConfig.json" is a "CollectionItemConfig").
// Registering the first type also lets the resource loader read config assets.
class KitConfigTypes {
public:
    using Factory =
        std::function<engine::Result<std::shared_ptr<KitBaseConfig>>(const nlohmann::json&)>;

    static void Register(std::string name, Factory factory);
    // T is default-constructible and read with nlohmann's from_json(json, T&).
    template <class T> static void Register(std::string name) {
        Register(std::move(name),
                 [](const nlohmann::json& j) -> engine::Result<std::shared_ptr<KitBaseConfig>> {
                     auto config = std::make_shared<T>();
                     try {
                         j.get_to(*config);
                     } catch (const nlohmann::json::exception& e) {
                         return engine::Result<std::shared_ptr<KitBaseConfig>>::Fail(e.what());
                     }
                     return std::shared_ptr<KitBaseConfig>(config);
                 });
    }
    static void Unregister(std::string_view name);

    // The asset at resource `path` with JSON `json`, or why it is not a config asset.
    static engine::Result<std::shared_ptr<KitBaseConfig>> Create(std::string_view path,
                                                                 const nlohmann::json& json);
};

} // namespace kit
