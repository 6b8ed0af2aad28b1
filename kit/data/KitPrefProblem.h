#pragma once

#include "engine/store/PrefStore.h"

#include <optional>
#include <string_view>

namespace kit {

// The typed values read their key on every Get; a damaged stored value (the wrong kind, or a name
// that is no member) reads as the default and is logged once per key and value, not on every
// read of every frame.
class KitPrefProblem {
public:
    // Logs "Preference "key" holds ...; using the default" unless this key and stored value
    // were reported already.
    static void Report(std::string_view key, std::string_view stored, std::string_view why);
    // The stored value when it is of another kind than `expected` ("int", "string").
    static void CheckKind(std::string_view key, const std::optional<engine::PrefValue>& value,
                          std::string_view expected);
    static void Forget();
};

} // namespace kit
