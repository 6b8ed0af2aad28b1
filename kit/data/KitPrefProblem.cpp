/*
 * Checks the kind of a stored preference and turns a mismatch into a single warning. CheckKind
 * describes the value and hands it to Report, which filters repeats through a process-wide set;
 * after Forget the same problems are logged again.
 */
#include "kit/data/KitPrefProblem.h"

#include "engine/base/Log.h"

#include <set>
#include <string>
#include <utility>

namespace kit {
namespace {

std::set<std::pair<std::string, std::string>>& Reported() {
    static std::set<std::pair<std::string, std::string>> reported;
    return reported;
}

std::string Describe(const engine::PrefValue& v) {
    if (const int* i = std::get_if<int>(&v)) {
        return "the integer " + std::to_string(*i);
    }
    if (const double* d = std::get_if<double>(&v)) {
        return "the number " + std::to_string(*d);
    }
    return "the text \"" + std::get<std::string>(v) + "\"";
}

const char* KindOf(const engine::PrefValue& v) {
    return std::holds_alternative<int>(v)      ? "int"
           : std::holds_alternative<double>(v) ? "float"
                                               : "string";
}

} // namespace

void KitPrefProblem::Report(std::string_view key, std::string_view stored, std::string_view why) {
    // The reason is not part of the identity: a key whose bad value changes is logged again, the
    // same value with another reason is not.
    if (!Reported().emplace(std::string(key), std::string(stored)).second) {
        return;
    }
    engine::Log::Warning("Preference \"" + std::string(key) + "\" holds " + std::string(stored) +
                         ", " + std::string(why) + "; using the default");
}

void KitPrefProblem::CheckKind(std::string_view key, const std::optional<engine::PrefValue>& value,
                               std::string_view expected) {
    // An absent value passes. A stored 1.5 where "int" is expected is reported as "the number
    // 1.500000, not an int".
    if (value && KindOf(*value) != expected) {
        Report(key, Describe(*value),
               "not " + std::string(expected == "int" ? "an " : "a ") + std::string(expected));
    }
}

void KitPrefProblem::Forget() {
    Reported().clear();
}

} // namespace kit
