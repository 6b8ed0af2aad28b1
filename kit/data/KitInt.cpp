/*
 * Reads the integer from the preference store on each Get; the member serves only as the fallback.
 */
#include "kit/data/KitInt.h"

#include "engine/store/Prefs.h"
#include "kit/data/KitPrefProblem.h"

namespace kit {

int KitInt::Get() const {
    KitPrefProblem::CheckKind(key, engine::Prefs::Get(key), "int");
    return engine::Prefs::GetInt(key, value);
}

void KitInt::Set(int newValue) {
    value = newValue;
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Flush();
}

} // namespace kit
