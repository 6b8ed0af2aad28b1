/*
 * Reads the generated collection catalogue from the content folder and parses it for tests; the
 * caller owns the result and gets null when the parse reports failure.
 */
#pragma once

#include "game/config/CollectionItemConfig.h"

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace shippedcontent {

// The catalogue of the content the build generated.
inline std::unique_ptr<game::CollectionItemConfig> Catalogue() {
    std::ifstream in(std::string(CATSEEK_CONTENT_DIR) + "/CollectionItemConfig.json");
    std::stringstream text;
    text << in.rdbuf();
    auto loaded = game::CollectionItemConfig::Load(text.str());
    return loaded ? std::move(loaded.Value()) : nullptr;
}

} // namespace shippedcontent
