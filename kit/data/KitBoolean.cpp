#include "kit/data/KitBoolean.h"

#include "engine/store/Prefs.h"

namespace kit {

bool KitBoolean::Get() const {
    return engine::Prefs::GetInt(key, value ? 1 : 0) == 1;
}

void KitBoolean::Set(bool newValue) {
    value = newValue;
    engine::Prefs::SetInt(key, value ? 1 : 0);
    engine::Prefs::Flush();
}

} // namespace kit
