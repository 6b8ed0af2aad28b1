/*
 * Turns the consent answer into one JSON text and back. Parse is strict: it gives an answer only
 * when the choice and all three flags are present with the right type, so a damaged text never
 * yields a half-filled one.
 */
#include "sdk/services/ConsentAnswer.h"

#include <nlohmann/json.hpp>

namespace sdk {
namespace {

// These words are the stored format: Parse compares against the same three, so both must change
// together.
const char* ChoiceName(ConsentAnswer::Choice c) {
    switch (c) {
    case ConsentAnswer::Choice::Agree:
        return "agree";
    case ConsentAnswer::Choice::Disagree:
        return "disagree";
    default:
        return "custom";
    }
}

} // namespace

std::string ConsentAnswer::Serialize() const {
    // The ordered type keeps the keys as listed: {"choice":"agree","storage":true,...}.
    nlohmann::ordered_json j = {{"choice", ChoiceName(choice)},
                                {"storage", storage},
                                {"personalised", personalised},
                                {"measurement", measurement}};
    return j.dump();
}

std::optional<ConsentAnswer> ConsentAnswer::Parse(std::string_view text) {
    // With false as the last argument, bad JSON gives a discarded value instead of an exception,
    // and is_object then rejects it.
    auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) {
        return std::nullopt;
    }
    auto flag = [&](const char* name, bool& out) {
        auto it = j.find(name);
        // Only true and false pass; 1 or "true" is refused.
        if (it == j.end() || !it->is_boolean()) {
            return false;
        }
        out = it->get<bool>();
        return true;
    };
    ConsentAnswer a;
    auto choice = j.find("choice");
    if (choice == j.end() || !choice->is_string()) {
        return std::nullopt;
    }
    const std::string& c = choice->get_ref<const std::string&>();
    if (c == "agree") {
        a.choice = Choice::Agree;
    } else if (c == "disagree") {
        a.choice = Choice::Disagree;
    } else if (c == "custom") {
        a.choice = Choice::Custom;
    } else {
        return std::nullopt;
    }
    if (!flag("storage", a.storage) || !flag("personalised", a.personalised) ||
        !flag("measurement", a.measurement)) {
        return std::nullopt;
    }
    return a;
}

} // namespace sdk
