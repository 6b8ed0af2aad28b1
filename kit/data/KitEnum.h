#pragma once

#include "engine/base/Log.h"
#include "engine/store/Prefs.h"
#include "kit/data/KitPrefProblem.h"

#include <string>
#include <string_view>
#include <utility>

namespace kit {

// The names of an enumeration's members, for storing them as text: specialise with
//   static constexpr std::pair<E, std::string_view> MEMBERS[] = {{E::A, "A"}, ...};
template <typename E> struct KitEnumNames;

// An enumeration stored under its own key as its member's name (for example "Portrait"). A stored
// name that is no member reads as the default, logged once.
template <typename E> class KitEnum {
public:
    KitEnum(std::string key, E defaultValue) : key(std::move(key)), value(defaultValue) {}

    E Get() const {
        KitPrefProblem::CheckKind(key, engine::Prefs::Get(key), "string");
        std::string stored = engine::Prefs::GetString(key, NameOf(value));
        for (const auto& [member, name] : KitEnumNames<E>::MEMBERS) {
            if (name == stored) {
                return member;
            }
        }
        KitPrefProblem::Report(key, "\"" + stored + "\"", "which is no member");
        return value;
    }
    // Remembers, stores the name and flushes at once.
    void Set(E newValue) {
        value = newValue;
        engine::Prefs::SetString(key, std::string(NameOf(value)));
        engine::Prefs::Flush();
    }
    const std::string& Key() const { return key; }

    static std::string_view NameOf(E member) {
        for (const auto& [candidate, name] : KitEnumNames<E>::MEMBERS) {
            if (candidate == member) {
                return name;
            }
        }
        return {};
    }

private:
    std::string key;
    E value;
};

} // namespace kit
