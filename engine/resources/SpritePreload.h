#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace engine {

// Decodes the pictures a screen is about to show on worker threads, into the resource cache, so
// that building the screen finds them decoded instead of decoding each on the main thread. A
// picture asked for while its decode runs waits for that decode; a missing or broken one is
// reported once, by the load that asks for it, as a direct load would.
class SpritePreload {
public:
    // The pictures a layout names: each "sprite" that is a resource path or {"texture": path},
    // without repeats.
    static std::vector<std::string> SpritesOf(const nlohmann::json& layout);
    // The pictures of these layouts (resource paths such as "UI/LobbyScene") followed by the
    // extra ones, without repeats. A layout that cannot be read is logged and skipped.
    static std::vector<std::string> Collect(const std::vector<std::string>& layouts,
                                            const std::vector<std::string>& extra = {});
    // Starts decoding these pictures; those cached or on their way already are skipped.
    // Returns how many decodes started.
    static int Start(const std::vector<std::string>& pictures);
    // Whether a started decode has not been taken into the cache yet.
    static bool Pending(const std::string& picture);
};

} // namespace engine
