/*
 * Remembers the value last set, or the constructor's default, and hands it to the store as
 * fallback on each read.
 */
#include "kit/data/KitString.h"

#include "engine/store/Prefs.h"
#include "kit/data/KitPrefProblem.h"

namespace kit {

std::string KitString::Get() const {
    KitPrefProblem::CheckKind(key, engine::Prefs::Get(key), "string");
    return engine::Prefs::GetString(key, value);
}

void KitString::Set(std::string newValue) {
    value = std::move(newValue);
    engine::Prefs::SetString(key, value);
    engine::Prefs::Flush();
}

} // namespace kit
