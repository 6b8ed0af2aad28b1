#pragma once

#include "engine/core/Math.h"

#include <nlohmann/json.hpp>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Readers of layout properties shared by the UI component factories. A property of the wrong
// shape throws, and the template builder logs it with the layout's path and the object's name.
namespace uiprops {

// Throws when `props` holds a member not in `known` ("type" is always allowed), so a mistyped
// property name is reported instead of silently ignored.
void CheckKnown(const nlohmann::json& props, std::string_view component,
                std::initializer_list<std::string_view> known);

// [x, y]; `fallback` when absent.
Vec2 ReadVec2(const nlohmann::json& props, const char* key, Vec2 fallback);
// [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
Color ReadColor(const nlohmann::json& props, const char* key, Color fallback);

// One of the named values; throws naming the choices for any other string.
template <class E>
E ReadEnum(const nlohmann::json& props, const char* key, E fallback,
           std::initializer_list<std::pair<std::string_view, E>> names) {
    auto it = props.find(key);
    if (it == props.end()) {
        return fallback;
    }
    std::string value = it->get<std::string>();
    std::string choices;
    for (const auto& [name, e] : names) {
        if (value == name) {
            return e;
        }
        choices += (choices.empty() ? "" : ", ") + std::string(name);
    }
    throw std::invalid_argument("\"" + std::string(key) + "\" is \"" + value + "\"; expected " +
                                choices);
}

} // namespace uiprops
} // namespace engine
