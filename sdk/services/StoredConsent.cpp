/*
 * Decides whether adverts may be requested, from a consent answer kept in the preference store. An
 * update sets the status from the requirement and the stored answer; the conditional form call
 * acts on that status, so the update must run first. Both form calls end in one routine that
 * allows a single form at a time and saves the answer before reporting back.
 */
#include "sdk/services/StoredConsent.h"

#include "engine/store/Prefs.h"
#include "sdk/TL_Utils.h"

namespace sdk {

StoredConsent::StoredConsent(std::function<bool()> required, FormOpener opener)
    : isRequired(std::move(required)), openForm(std::move(opener)) {}

std::optional<ConsentAnswer> StoredConsent::StoredAnswer() {
    if (!engine::Prefs::Has(ConsentAnswer::KEY)) {
        return std::nullopt;
    }
    std::string text = engine::Prefs::GetString(ConsentAnswer::KEY);
    auto answer = ConsentAnswer::Parse(text);
    if (!answer) {
        TL_Utils::Log("Stored consent '" + text +
                          "' is not an answer this game knows; asking again",
                      engine::LogLevel::Warning);
    }
    return answer;
}

void StoredConsent::RequestConsentInfoUpdate(const RequestParameters& params, Done done) {
    // The debug geography forces the requirement without asking `isRequired`.
    bool required = params.debugGeographyEea || isRequired();
    if (!required) {
        status = Status::NotRequired;
    } else {
        status = StoredAnswer() ? Status::Obtained : Status::Required;
    }
    done(std::nullopt);
}

void StoredConsent::LoadAndShowConsentFormIfRequired(Done done) {
    if (status == Status::Unknown) {
        done(std::string("the consent information has not been updated"));
        return;
    }
    if (status != Status::Required) {
        done(std::nullopt);
        return;
    }
    OpenForm(std::move(done));
}

void StoredConsent::ShowPrivacyOptionsForm(Done done) {
    OpenForm(std::move(done));
}

void StoredConsent::OpenForm(Done done) {
    if (*showing) {
        done(std::string("the consent form is already showing"));
        return;
    }
    if (!openForm) {
        done(std::string("no consent form is available"));
        return;
    }
    *showing = true;
    // The flag went up before the opener runs, so an answer given inside that call can still lower
    // it. A successful lock of `alive` shows that `self` still points to a live status.
    std::weak_ptr<bool> alive = showing;
    Status* self = &status;
    // Shared because either the answer or the failure path below may have to call it.
    auto finish = std::make_shared<Done>(std::move(done));
    bool shown = openForm([alive, self, finish](ConsentAnswer answer) {
        engine::Prefs::SetString(ConsentAnswer::KEY, answer.Serialize());
        engine::Prefs::Flush();
        if (auto flag = alive.lock()) {
            *flag = false;
            *self = Status::Obtained;
        }
        (*finish)(std::nullopt);
    });
    if (!shown) {
        *showing = false;
        (*finish)(std::string("the consent form could not be shown"));
    }
}

bool StoredConsent::CanRequestAds() const {
    if (status == Status::NotRequired) {
        return true;
    }
    if (status != Status::Obtained) {
        return false;
    }
    // Obtained only means that an answer exists; it may still refuse adverts, so its content is
    // read afresh on each call.
    auto answer = StoredAnswer();
    return answer && answer->AllowsAds();
}

} // namespace sdk
