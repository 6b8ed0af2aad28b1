#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk {

// The player's answer to the consent form and how it is stored (one text under
// ConsentAnswer::KEY). Adverts may be requested after "Agree", or after "Manage options" with
// storage on a device allowed (without it no advert can be served).
struct ConsentAnswer {
    static constexpr const char* KEY = "consent_answer";
    enum class Choice { Agree, Disagree, Custom };

    Choice choice = Choice::Disagree;
    bool storage = false;      // store and access information on the device
    bool personalised = false; // personalised adverts
    bool measurement = false;  // measure advert performance

    static ConsentAnswer Agree() { return {Choice::Agree, true, true, true}; }
    static ConsentAnswer Disagree() { return {Choice::Disagree, false, false, false}; }

    bool AllowsAds() const {
        return choice == Choice::Agree || (choice == Choice::Custom && storage);
    }
    std::string Serialize() const;
    // None for a text this game did not write (then the player is asked again).
    static std::optional<ConsentAnswer> Parse(std::string_view text);
};

} // namespace sdk
