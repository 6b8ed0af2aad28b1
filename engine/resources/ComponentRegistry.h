#pragma once

#include "engine/core/GameObject.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Maps the component type names used in templates to factories. A factory adds its component
// to the object, sets it up from the template's properties and returns it (or null after
// logging why not). It may throw a JSON error for a malformed property; the template builder
// reports it. The engine's own components are registered by RegisterBuiltinComponents() on
// first use; the game registers its own at start-up.
class ComponentRegistry {
public:
    using Factory = std::function<Component*(GameObject&, const nlohmann::json& props)>;

    static void Register(std::string type, Factory factory);
    // A component that takes no properties.
    template <class T> static void Register(std::string type) {
        Register(std::move(type), [](GameObject& o, const nlohmann::json&) -> Component* {
            return &o.template AddComponent<T>();
        });
    }
    static const Factory* Find(std::string_view type);
    static void Unregister(std::string_view type);
};

// Registers the engine's own template components; one plain list, called once.
void RegisterBuiltinComponents();

} // namespace engine
