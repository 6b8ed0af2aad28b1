/*
 * Turns a JSON text resource into the list of house-ad cards. Loading fetches the text and hands
 * it to the parser, which checks the outer shape first and then judges each entry by itself, so
 * one bad entry costs only that entry.
 */
#include "sdk/services/ads/HouseAdCreatives.h"

#include "engine/base/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/TextAsset.h"

#include <nlohmann/json.hpp>

namespace sdk {

namespace {

// An empty string counts as missing, and `out` is left untouched on false, which lets callers keep
// or set a default.
bool ReadField(const nlohmann::json& item, const char* key, std::string& out) {
    auto it = item.find(key);
    if (it == item.end() || !it->is_string() || it->get<std::string>().empty()) {
        return false;
    }
    out = it->get<std::string>();
    return true;
}

} // namespace

engine::Result<std::vector<HouseAdCreative>> HouseAdCreatives::Parse(const std::string& text) {
    using R = engine::Result<std::vector<HouseAdCreative>>;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // turns into an error.
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("creatives") ||
        !doc["creatives"].is_array()) {
        return R::Fail("house ads: the creatives list is not {\"creatives\": [...]}");
    }
    std::vector<HouseAdCreative> out;
    int index = 0;
    for (const auto& item : doc["creatives"]) {
        HouseAdCreative c;
        bool ok = item.is_object() && ReadField(item, "id", c.id) &&
                  ReadField(item, "advertiser", c.advertiser) &&
                  ReadField(item, "headline", c.headline) &&
                  ReadField(item, "cta", c.callToAction) && ReadField(item, "picture", c.picture);
        if (!ok) {
            engine::Log::Error("house ads: creative " + std::to_string(index) +
                               " lacks id, advertiser, headline, cta or picture; left out");
        } else {
            // The colour is the one optional field: without it the card stays in the list with
            // this default.
            if (!ReadField(item, "color", c.color)) {
                c.color = "#3f7fbf";
            }
            out.push_back(std::move(c));
        }
        // Counts rejected entries too, so the logged number is the position in the source array.
        ++index;
    }
    // An empty list is still a success.
    return out;
}

engine::Result<std::vector<HouseAdCreative>> HouseAdCreatives::Load() {
    auto asset = engine::Resources::Load<engine::TextAsset>(RESOURCE_NAME);
    if (!asset) {
        return engine::Result<std::vector<HouseAdCreative>>::Fail("house ads: " + asset.Error());
    }
    return Parse(asset.Value()->text);
}

} // namespace sdk
