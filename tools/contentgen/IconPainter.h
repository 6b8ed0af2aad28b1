#pragma once

#include <filesystem>
#include <string>

namespace contentgen {

constexpr const char* COMING_SOON_ICON = "Sprites/Collection/cat_coming_soon";

// The collectable cat's portrait (512 x 512) at `icon` and its grey twin at icon + "_2".
// `design` picks the coat and accessories; legendary cats get a glow and a crown.
void BuildCollectionIcon(const std::string& icon, int design, bool legend,
                         const std::filesystem::path& out);
void BuildComingSoonIcon(const std::filesystem::path& out);

} // namespace contentgen
