#pragma once

#include "engine/core/Event.h"

#include <functional>
#include <string>

namespace game {

// What the loading screen waits for from the SDK layer: the ad gate's answer (the remote
// configuration fetched and the consent flow over) and the app-open advert. The game's start
// installs these over the SDK managers; a hook left unset means the service is not there: no
// gate counts as answered at once with adverts off (the stored and default tunables stand), and
// no app-open manager means no advert to wait for.
struct EntryServices {
    using Subscribe = std::function<engine::Connection(std::function<void()>)>;
    enum class Gate { Waiting, AdvertsOn, AdvertsOff };

    // Read every frame while loading, so an answer given before the entry looked is not missed.
    std::function<Gate()> gate;
    Subscribe onAppOpenClosed; // the app-open manager's advert-closed event
    // Mediation initialised, no full-screen advert showing and an app-open advert ready.
    std::function<bool()> canShowAppOpenAd;
    std::function<void()> showAppOpenAd;
    // The app-open manager's StopLoopLoadAOA switch.
    std::function<void()> stopLoopLoadAOA;
    // A remote boolean tunable; unset: the stored value (integer 1), else `fallback`.
    std::function<bool(const std::string& key, bool fallback)> remoteBool;

    bool RemoteBool(const std::string& key, bool fallback) const;
};

} // namespace game
