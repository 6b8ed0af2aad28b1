/*
 * Answers a boolean tunable from the remote hook when one is installed, else from the preferences,
 * where any integer but 1 reads as false.
 */
#include "game/entry/EntryServices.h"

#include "engine/store/Prefs.h"

namespace game {

bool EntryServices::RemoteBool(const std::string& key, bool fallback) const {
    if (remoteBool) {
        return remoteBool(key, fallback);
    }
    return engine::Prefs::GetInt(key, fallback ? 1 : 0) == 1;
}

} // namespace game
