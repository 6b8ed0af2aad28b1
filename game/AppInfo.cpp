/*
 * Builds the store page link from two settings, the page's base address and the application id,
 * logging any failure instead of passing it on.
 */
#include "game/AppInfo.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <nlohmann/json.hpp>

namespace game {

void AppInfo::LoadSettings() {
    auto asset = engine::Resources::Load<engine::TextAsset>("AppSettings");
    if (!asset) {
        engine::Log::Error("app settings: " + asset.Error());
        return;
    }
    try {
        const nlohmann::json& json = asset.Value()->json;
        // at() throws on a missing key before the assignment happens, so the link is never half
        // built.
        storePageUrl = json.at("storePageUrl").get<std::string>() +
                       json.at("applicationId").get<std::string>();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("app settings: AppSettings.json: ") + e.what());
    }
}

} // namespace game
