/*
 * Fills the first {0} of a name pattern; a pattern without one is returned unchanged.
 */
#include "game/EventConfig.h"

namespace game {

std::string EventConfig::Name(std::string_view pattern, int value) {
    std::string name(pattern);
    if (auto at = name.find("{0}"); at != std::string::npos) {
        name.replace(at, 3, std::to_string(value));
    }
    return name;
}

} // namespace game
