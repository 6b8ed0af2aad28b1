#pragma once

#include "sdk/SdkSettings.h"

#include <filesystem>

namespace game {

struct AppOptions;

// The SDK layer's settings for a run of the game: those shipped with the content, with the
// command line's overrides (remote configuration, collector, consent). The bot and the monkey
// are not asked for consent unless the command line says so; scripts are, as a player is.
sdk::SdkSettings ServiceSettings(const AppOptions& options, const std::filesystem::path& dataDir);

// Points the advert managers' tunables and events at the SDK layer's services. Call once,
// before the adverts are installed.
void ConnectAdvertServices();

} // namespace game
