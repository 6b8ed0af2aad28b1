#pragma once

#include <cstdint>

namespace game {

// The two tabs of the collection screen.
enum class CollectionTabType : std::int32_t { Cats = 0, LegendaryCats = 1 };

} // namespace game
