#include "kit/data/KitString.h"

#include "engine/store/Prefs.h"

namespace kit {

std::string KitString::Get() const {
    return engine::Prefs::GetString(key, value);
}

void KitString::Set(std::string newValue) {
    value = std::move(newValue);
    engine::Prefs::SetString(key, value);
    engine::Prefs::Flush();
}

} // namespace kit
