/*
 * Checks names and values against a fixed table of controls and stores only the overrides that
 * were set. A control without an override reads as the first value in its table row, so a reset
 * just empties the map. The map is touched only under one mutex, while the table is constant once
 * built and is read without it.
 */
#include "engine/device/WorldControls.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {
namespace {

std::mutex& Lock() {
    static std::mutex mutex;
    return mutex;
}

// The transparent comparator lets find take a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

const WorldControls::Control* FindControl(std::string_view name) {
    for (const auto& control : WorldControls::All()) {
        if (control.name == name) {
            return &control;
        }
    }
    return nullptr;
}

} // namespace

const std::vector<WorldControls::Control>& WorldControls::All() {
    static const std::vector<Control> controls = {
        {NETWORK, {"on", "off"}},
        {ADS, {"auto", "fill", "no-fill", "fail-show"}},
    };
    return controls;
}

std::string WorldControls::Get(std::string_view name) {
    const Control* control = FindControl(name);
    if (!control) {
        return {};
    }
    std::lock_guard lock(Lock());
    auto it = Values().find(name);
    // The result is copied while the lock is held, so a later Set cannot change it under the
    // caller.
    return it != Values().end() ? it->second : control->values.front();
}

bool WorldControls::Accepts(std::string_view name, std::string_view value) {
    const Control* control = FindControl(name);
    return control && std::find(control->values.begin(), control->values.end(), value) !=
                          control->values.end();
}

bool WorldControls::Set(std::string_view name, std::string_view value) {
    if (!Accepts(name, value)) {
        return false;
    }
    std::lock_guard lock(Lock());
    Values()[std::string(name)] = std::string(value);
    return true;
}

void WorldControls::Reset() {
    std::lock_guard lock(Lock());
    Values().clear();
}

} // namespace engine
