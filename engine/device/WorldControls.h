#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What the world outside the game is doing to the device, as a test or the script driver sets
// it: named controls with a fixed set of values each. Services read them to behave as they
// would on a real phone (no network, an advert network with nothing to show); the default of
// every control is its first value, which leaves the service to its own configuration. Safe to
// read from any thread (the services' requests run on workers).
//
//   "network": "on" (the machine's own network), "off" (every request fails at once)
//   "ads":     "auto" (the advert network's configured fill), "fill" (every request fills),
//              "no-fill" (no request fills), "fail-show" (adverts load but fail to show)
class WorldControls {
public:
    static constexpr const char* NETWORK = "network";
    static constexpr const char* ADS = "ads";

    struct Control {
        std::string name;
        std::vector<std::string> values; // the first is the default
    };
    static const std::vector<Control>& All();

    // The control's current value; empty for an unknown control.
    static std::string Get(std::string_view name);
    // False (and nothing changes) for an unknown control or a value it does not take.
    static bool Set(std::string_view name, std::string_view value);
    static bool Accepts(std::string_view name, std::string_view value);
    // Every control back to its default.
    static void Reset();

    // Typed readings of the two controls.
    static bool NetworkOnline() { return Get(NETWORK) != "off"; }
    static std::string AdOutcome() { return Get(ADS); }
};

} // namespace engine
