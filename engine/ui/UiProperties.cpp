/*
 * Reads and checks layout properties given as JSON. An absent property yields the caller's
 * fallback, while one that is present but malformed throws, so a mistake in a layout does not pass
 * as a default.
 */
#include "engine/ui/UiProperties.h"

#include <stdexcept>

namespace engine::uiprops {

using json = nlohmann::json;

void CheckKnown(const json& props, std::string_view component,
                std::initializer_list<std::string_view> known) {
    for (const auto& [key, value] : props.items()) {
        bool ok = key == "type";
        for (std::string_view k : known) {
            ok = ok || key == k;
        }
        if (!ok) {
            throw std::invalid_argument("unknown property \"" + key + "\" of " +
                                        std::string(component));
        }
    }
}

Vec2 ReadVec2(const json& props, const char* key, Vec2 fallback) {
    auto it = props.find(key);
    if (it == props.end()) {
        return fallback;
    }
    // The size is checked here; an element that is not a number makes get<float>() throw.
    if (!it->is_array() || it->size() != 2) {
        throw std::invalid_argument("\"" + std::string(key) + "\" must be [x, y]");
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

namespace {

// Maps two hex digits to 0..1: "ff" gives 1 and "80" gives 128 / 255, about 0.502.
float HexByte(const std::string& s, std::size_t at) {
    return static_cast<float>(std::stoi(s.substr(at, 2), nullptr, 16)) / 255.0f;
}

Color ParseHex(const std::string& s, const char* key) {
    // The digits are checked up front because std::stoi would accept a partly valid pair such as
    // "1g" as 1.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) {
        throw std::invalid_argument("\"" + std::string(key) + "\" must be #rrggbb or #rrggbbaa");
    }
    // Without an alpha pair the colour is opaque: "#ff0000" gives {1, 0, 0, 1}.
    return {HexByte(s, 1), HexByte(s, 3), HexByte(s, 5), s.size() == 9 ? HexByte(s, 7) : 1.0f};
}

} // namespace

Color ReadColor(const json& props, const char* key, Color fallback) {
    auto it = props.find(key);
    if (it == props.end()) {
        return fallback;
    }
    if (it->is_string()) {
        return ParseHex(it->get<std::string>(), key);
    }
    if (!it->is_array() || it->size() < 3 || it->size() > 4) {
        throw std::invalid_argument("\"" + std::string(key) + "\" must be [r, g, b(, a)]");
    }
    const json& c = *it;
    return {c[0].get<float>(), c[1].get<float>(), c[2].get<float>(),
            c.size() > 3 ? c[3].get<float>() : 1.0f};
}

} // namespace engine::uiprops
