/*
 * Holds one map from type name to factory for the whole process; Register and Find fill in the
 * engine's own entries first, so a later registration under the same name replaces a built-in one.
 */
#include "engine/resources/ComponentRegistry.h"

#include <map>

namespace engine {
namespace {

std::map<std::string, ComponentRegistry::Factory, std::less<>>& Factories() {
    static std::map<std::string, ComponentRegistry::Factory, std::less<>> factories;
    return factories;
}

void EnsureBuiltins() {
    static bool done = false;
    if (!done) {
        // Set before the call: built-in registrations re-enter through Register, and would recurse
        // without end otherwise.
        done = true;
        RegisterBuiltinComponents();
    }
}

} // namespace

void ComponentRegistry::Register(std::string type, Factory factory) {
    EnsureBuiltins();
    Factories()[std::move(type)] = std::move(factory);
}

const ComponentRegistry::Factory* ComponentRegistry::Find(std::string_view type) {
    EnsureBuiltins();
    auto it = Factories().find(type);
    return it == Factories().end() ? nullptr : &it->second;
}

void ComponentRegistry::Unregister(std::string_view type) {
    auto it = Factories().find(type);
    if (it != Factories().end()) {
        Factories().erase(it);
    }
}

} // namespace engine
