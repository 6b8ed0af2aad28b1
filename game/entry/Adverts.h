#pragma once

#include <string>

namespace game {

// How the game's adverts are set up.
struct AdvertsOptions {
    std::string mode = "default"; // the house-ad network's mode (see AdNetworkSettings::ForMode)
    unsigned seed = 0;            // the network's fill and failure draws
    // Show an app-open advert once during the first seconds of the run, for as long as no
    // loading screen does it.
    bool appOpenAtStart = true;
    // Keys for trying the adverts by hand: A rewarded (+1 hint), I interstitial, B banner.
    bool debugKeys = true;
};

// The game's adverts, end to end: our house-ad network and its view over the game, the
// mediation and app-open managers, the advert cover (AdLoading), the kit's advert port, and
// the counters the SDK layer reads from the game (watched videos, the tutorial, app opens).
//
// Call Install once the preference store and the content folder are ready, before the first
// frame; it logs and returns false when the network cannot be set up (the game then runs
// without adverts, and every advert request answers false). When the ad gate (sdk::CheckQC)
// already exists, Install hands it the two starters (app-open, then mediation) and the adverts
// begin when it opens (remote configuration fetched, consent given, "hien_qc" on); WaitsForGate
// then says so. Without a gate, call Start yourself; until one of them runs no advert loads.
class Adverts {
public:
    static bool Install(const AdvertsOptions& options);
    static bool WaitsForGate();
    static void Start();
};

} // namespace game
