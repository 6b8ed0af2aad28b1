#pragma once

#include <filesystem>

namespace game {

struct AppOptions;

// Starts the SDK layer for a run of the game: the service settings from the content with the
// command line's overrides, the remote configuration, analytics and attribution, the consent
// form and the ad gate, which starts the adverts once it opens. Connects the entry's loading
// screen and the advert managers to them. Call once, before the first frame.
void StartServices(const AppOptions& options, const std::filesystem::path& dataDir);

} // namespace game
