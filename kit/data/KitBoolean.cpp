/*
 * Keeps a flag in the preference store as an integer and warns when the stored value is damaged.
 */
#include "kit/data/KitBoolean.h"

#include "engine/store/Prefs.h"
#include "kit/data/KitPrefProblem.h"

#include <string>

namespace kit {

bool KitBoolean::Get() const {
    auto stored = engine::Prefs::Get(key);
    KitPrefProblem::CheckKind(key, stored, "int");
    int v = engine::Prefs::GetInt(key, value ? 1 : 0);
    // A missing value is not a problem, but a stored 2 is reported and reads as false.
    if (stored && v != 0 && v != 1) {
        KitPrefProblem::Report(key, "the integer " + std::to_string(v), "neither 0 nor 1");
    }
    return v == 1;
}

void KitBoolean::Set(bool newValue) {
    value = newValue;
    engine::Prefs::SetInt(key, value ? 1 : 0);
    engine::Prefs::Flush();
}

} // namespace kit
