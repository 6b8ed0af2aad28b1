#pragma once

#include "engine/base/Result.h"

#include <string>
#include <vector>

namespace sdk {

// One advert of our house network: a card for one of our own (made-up) games or products.
struct HouseAdCreative {
    std::string id;
    std::string advertiser;
    std::string headline;
    std::string callToAction;
    std::string picture; // resource path of the card's picture
    std::string color;   // the card's accent colour, "#rrggbb"
};

// The list of creatives the content generator writes to "Ads/HouseAdCreatives".
class HouseAdCreatives {
public:
    static constexpr const char* RESOURCE_NAME = "Ads/HouseAdCreatives";

    // Parses {"creatives": [{id, advertiser, headline, cta, picture, color}, ...]}. A creative
    // missing a field is left out with a logged error; the list fails only when it is not JSON
    // of that shape.
    static engine::Result<std::vector<HouseAdCreative>> Parse(const std::string& text);
    // Loads and parses the resource; an error when it is missing or broken.
    static engine::Result<std::vector<HouseAdCreative>> Load();
};

} // namespace sdk
