#pragma once

#include <utility>

namespace kit {

// The reference screens the screen-fitting components choose between; the names carry the
// pixel sizes (long side x short side).
enum class KitSize {
    Size2732x2048_4x3 = 0,
    Size1920x1080_16x9 = 1,
    Size2160x1080_18x9 = 2,
    Size2280x1080_19x9 = 3,
    Size2400x1080_20x9 = 4,
    Size2520x1080_21x9 = 5,
    Size2640x1080_22x9 = 6,
    Size2880x1080_24x9 = 7
};

class KitSizeConverted {
public:
    // (short side, long side) in pixels; (1, 1) for a value outside the table.
    static std::pair<int, int> Sides(KitSize size);
    // Width over height of the reference screen in the current orientation: short / long in
    // portrait, long / short in landscape; 1 for a value outside the table.
    static float GetRatio(KitSize size);
};

} // namespace kit
