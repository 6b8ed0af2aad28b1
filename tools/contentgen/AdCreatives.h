#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace contentgen {

// The house-ad network's creatives: one 900 x 900 card picture per made-up product under
// Sprites/Ads/, and the list of creatives (advertiser, headline, call to action, picture,
// accent colour) at Ads/HouseAdCreatives.json.
constexpr const char* AD_CREATIVES_LIST = "Ads/HouseAdCreatives";
std::string AdCreativesDescription();
std::vector<std::string> AdCreativeOutputs();
void BuildAdCreatives(const std::filesystem::path& out);

} // namespace contentgen
