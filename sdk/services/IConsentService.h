#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sdk {

// The consent service as the SDK layer uses it: update the consent information, load and show
// the form when it is required, and say whether adverts may be requested. Completions are
// called on the main thread, once each; an error is a text, none is success.
class IConsentService {
public:
    using Done = std::function<void(std::optional<std::string> error)>;

    struct RequestParameters {
        bool tagForUnderAgeOfConsent = false;
        bool debug = false;
        bool debugGeographyEea = false;
        std::vector<std::string> testDeviceHashedIds;
    };

    virtual ~IConsentService() = default;
    virtual void RequestConsentInfoUpdate(const RequestParameters& params, Done done) = 0;
    virtual void LoadAndShowConsentFormIfRequired(Done done) = 0;
    // Opens the form again whatever was answered (the settings' privacy button).
    virtual void ShowPrivacyOptionsForm(Done done) = 0;
    virtual bool CanRequestAds() const = 0;
};

} // namespace sdk
