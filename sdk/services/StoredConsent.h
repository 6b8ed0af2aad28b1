#pragma once

#include "sdk/services/ConsentAnswer.h"
#include "sdk/services/IConsentService.h"

#include <functional>
#include <memory>

namespace sdk {

// Consent on the desktop: the answer is stored in the preference store; the form is the game's
// own screen, opened through `openForm`, which calls back once with the player's answer. The
// form is required when consent is required (`isRequired`, read at each update: a setting or
// the remote configuration) and no answer this game understands is stored.
class StoredConsent : public IConsentService {
public:
    // Shows the form and later calls `answered` once; false when no form could be shown.
    using FormOpener = std::function<bool(std::function<void(ConsentAnswer)> answered)>;

    StoredConsent(std::function<bool()> isRequired, FormOpener openForm);

    void RequestConsentInfoUpdate(const RequestParameters& params, Done done) override;
    void LoadAndShowConsentFormIfRequired(Done done) override;
    void ShowPrivacyOptionsForm(Done done) override;
    bool CanRequestAds() const override;

    enum class Status { Unknown, Required, NotRequired, Obtained };
    Status GetStatus() const { return status; }
    bool FormShowing() const { return *showing; }
    static std::optional<ConsentAnswer> StoredAnswer();

private:
    void OpenForm(Done done);

    std::function<bool()> isRequired;
    FormOpener openForm;
    Status status = Status::Unknown;
    // Shared with the form's callback, which may come after this object is gone.
    std::shared_ptr<bool> showing = std::make_shared<bool>(false);
};

} // namespace sdk
