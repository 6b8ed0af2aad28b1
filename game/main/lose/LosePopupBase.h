#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

#include <string>

namespace kit {
class KitButton;
} // namespace kit

namespace game {

class CollectionItemConfig;

// What the two lose popups share: a revive paid by a rewarded advert and a try-again that
// restarts the level from a fresh record. Only the buttons close the popup (the backdrop has no
// handler). While an advert is being asked for, further taps on either button are ignored, so
// one tap does one thing; a failed or early-closed advert grants nothing and leaves both buttons
// usable.
class LosePopupBase : public BasePopup {
public:
    engine::Ref<kit::KitButton> btn_watch;
    engine::Ref<kit::KitButton> btn_again;
    // Level number, set by the caller before showing.
    int level = 0;
    // The catalogue; when not set, the one loaded by the config manager.
    const CollectionItemConfig* config = nullptr;

    // After a revive has been granted and the popup starts closing: the gameplay screen puts its
    // counters back into play (hearts, or the 30-second countdown) here.
    engine::Event<LosePopupBase> OnRevived;
    // On try again, after the record was reset and before the scene reloads: the gameplay
    // screen sends a transition still up on its way here (its cat icon's out animation opens
    // play of the reloaded level).
    engine::Event<LosePopupBase> OnAgain;

    // Opens the rewarded advert; on success the subclass revives.
    virtual void Watch();
    // Resets the record for the player's level (the level's full time) and reloads the scene.
    void Again();
    bool IsWaitingAd() const { return waitingAd; }

    // Plays the lose cue as it opens.
    void Show() override;

protected:
    // Binds the buttons instead of the base set-up: the backdrop does nothing here.
    void OnCreate() override;
    void OnEnable() override;
    virtual const char* AdSource() const = 0;
    // Grants the revive (the advert was watched): the popup's own steps, in order.
    virtual void Revive() = 0;
    void RaiseRevived() { OnRevived.Raise(); }

private:
    const CollectionItemConfig* Catalogue() const;

    engine::Connection watchConnection, againConnection;
    bool waitingAd = false;
};

} // namespace game
