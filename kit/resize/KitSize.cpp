/*
 * Maps each reference screen to its side lengths and turns them into a ratio for the current
 * orientation, read afresh from KitSetting on each call.
 */
#include "kit/resize/KitSize.h"

#include "kit/data/KitSetting.h"

namespace kit {

std::pair<int, int> KitSizeConverted::Sides(KitSize size) {
    switch (size) {
    case KitSize::Size2732x2048_4x3:
        return {2048, 2732};
    case KitSize::Size1920x1080_16x9:
        return {1080, 1920};
    case KitSize::Size2160x1080_18x9:
        return {1080, 2160};
    case KitSize::Size2280x1080_19x9:
        return {1080, 2280};
    case KitSize::Size2400x1080_20x9:
        return {1080, 2400};
    case KitSize::Size2520x1080_21x9:
        return {1080, 2520};
    case KitSize::Size2640x1080_22x9:
        return {1080, 2640};
    case KitSize::Size2880x1080_24x9:
        return {1080, 2880};
    }
    // Equal nonzero sides keep the division in GetRatio valid and give 1 in both orientations.
    return {1, 1};
}

float KitSizeConverted::GetRatio(KitSize size) {
    auto [shortSide, longSide] = Sides(size);
    auto s = static_cast<float>(shortSide), l = static_cast<float>(longSide);
    // Sides of 1080 and 1920 give 0.5625 in portrait and 1.78 in landscape.
    return KitSetting::Orientation() == KitOrientation::Portrait ? s / l : l / s;
}

} // namespace kit
