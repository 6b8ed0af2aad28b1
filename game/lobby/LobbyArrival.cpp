// The lobby's arrival sequence after a won level and its progress-reward bar.
#include "engine/animation/Animation.h"
#include "engine/animation/AnimationStatePlayer.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/Image.h"
#include "engine/ui/PropertyTween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSound.h"
#include "game/HapticManager.h"
#include "game/common/CatIconContainer.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/lobby/LobbyControllerUI.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/claim/ClaimRewardPopup.h"
#include "kit/gui/KitButton.h"
#include "kit/utils/KitRandom.h"
#include "kit/utils/WaitInvoke.h"

namespace game {
namespace {

// Where the paid hint icon flies to on the bar's canvas before the claim popup takes over.
constexpr engine::Vec2 HINT_FLY_TO{300, 400};

// The pattern is passed as a member pointer so that the null check on the manager is in one place;
// without a manager nothing is played.
void Haptic(void (HapticManager::*pattern)()) {
    if (HapticManager* haptics = HapticManager::Instance()) {
        (haptics->*pattern)();
    }
}

} // namespace

// For a count of 3, a need of 5 and 2 hints the labels read "3/5" and "X2".
void LobbyControllerUI::SetTexts(int count, int needed, int hints) {
    if (txt_progressOfHintReward) {
        txt_progressOfHintReward->text = std::to_string(count) + "/" + std::to_string(needed);
    }
    if (txt_quantityOfHintReward) {
        txt_quantityOfHintReward->text = "X" + std::to_string(hints);
    }
}

// Draws the bar at once, without a tween. forPrevious is taken off the stored count: Start passes
// 1 before the arrival animation so that the bar shows the state before the won level and has a
// distance to move, and 0 to show the present state. With 3 levels counted out of 5, passing 1
// gives "2/5" and a fill of 0.4.
void LobbyControllerUI::ShowProgressReward(int forPrevious) {
    GameData* data = GameData::Instance();
    if (!data || !config) {
        return;
    }
    ProgressHintRewardData entry = config->GetProgressWithId(data->progressHintRewardId);
    int n = data->numberOfLevelProgressHintReward - forPrevious;
    SetTexts(n, entry.Level(), entry.Hint());
    if (imgFill_quantityOfHintReward) {
        imgFill_quantityOfHintReward->fillAmount =
            entry.Level() > 0 ? static_cast<float>(static_cast<double>(n) / entry.Level()) : 0;
    }
}

// First link of the arrival chain, started by Start. It fills the cat's progress, then goes on to
// the reward popup, the mini cat's jump or the reward bar. Each way on has to end the arrival in
// time, since isAnimationPlaying was set before this call.
void LobbyControllerUI::DoAnimCatLevelProgress(int justCompletedLevel) {
    auto [index, cat] = config ? config->GetProgressOfCollection(justCompletedLevel)
                               : std::pair<int, const CollectionItemData*>{-1, nullptr};
    if (!cat || !catIconContainer) {
        // A level outside every run has no cat to fill; the bar still moves.
        engine::Log::Warning("LobbyScene: level " + std::to_string(justCompletedLevel) +
                             " has no cat in the catalogue");
        DoAnimationShowProgressReward();
        return;
    }
    // index counts the finished level from zero within its cat, so the third level of a cat with
    // five moves the progress from 2 to 3 out of 5.
    int oldValue = index;
    int newValue = index + 1;
    int total = static_cast<int>(cat->Levels().size());
    const CollectionItemData* done = cat;
    catIconContainer->DoAnimProgress(oldValue, newValue, total, [this, newValue, total, done] {
        catIconContainer->PlayAnimTextProgress();
        kit::WaitInvoke(*this, 0.1, [this, newValue, total] {
            catIconContainer->ChangeTextProgress(newValue, total);
        });
        kit::WaitInvoke(*this, 1, [this, newValue, total, done] {
            // A finished cat goes to the reward popup, and the chain resumes in the OnClosed
            // handler that Start subscribed. Without a popup the jump starts directly. An
            // unfinished cat skips both and goes on to the reward bar.
            if (newValue == total && rewardPopup) {
                rewardPopup->Show(*done);
            } else if (newValue == total) {
                DoAnimMiniCatJump();
            } else {
                CheckToShowRatePopup();
                DoAnimationShowProgressReward();
            }
        });
    });
}

// Fades the mini cat in at its start mark and throws it in an arc onto the collection button, then
// moves on to the reward bar or the coming-soon element. If a needed object is absent,
// FinishAllAnim ends the arrival at once so that the lobby does not stay locked.
void LobbyControllerUI::DoAnimMiniCatJump() {
    if (!miniCat || !btn_collection) {
        FinishAllAnim();
        return;
    }
    // prevCat is what UpdateCatContainer returned in Start for the completed level. The size is
    // set after the sprite because it depends on it.
    if (prevCat) {
        miniCat->sprite = prevCat;
        miniCat->SetNativeSize();
    }
    engine::Transform& mini = miniCat->transform();
    auto* miniRect = miniCat->gameObject().GetComponent<engine::RectTransform>();
    auto* startRect = miniCatStart ? miniCatStart->GetComponent<engine::RectTransform>() : nullptr;
    auto* goalRect = btn_collection->gameObject().GetComponent<engine::RectTransform>();
    if (!miniRect || !goalRect) {
        FinishAllAnim();
        return;
    }
    // The mini cat and its two marks share the lobby group, so their anchored positions compare.
    engine::Vec2 from = startRect ? startRect->anchoredPosition : miniRect->anchoredPosition;
    engine::Vec2 to = goalRect->anchoredPosition;
    // Position, scale, rotation and alpha are all reset, because the tweens below change them and
    // an earlier jump would leave the cat small and turned.
    miniRect->anchoredPosition = from;
    mini.SetLocalScale(miniCatDefaultScale);
    mini.SetLocalRotation(0);
    miniCat->color.a = 0;
    miniCat->gameObject().SetActive(true);
    // power is the height of the arc at its middle, since 4t(1 - t) is 0 at both ends and 1 at t =
    // 0.5. A power of 150 adds 112.5 at t = 0.25 and 150 halfway. The random value varies the
    // height from jump to jump.
    float power = static_cast<float>(kit::KitRandom::Range(100, 199));
    engine::Vec3 small = miniCatDefaultScale * 0.25f;
    engine::Ref<engine::RectTransform> rect(miniRect);
    auto jump = engine::TweenValueTo(0, 1, 0.5, [rect, from, to, power](float t) {
        if (rect) {
            float arc = power * 4 * t * (1 - t);
            rect->anchoredPosition = {from.x + (to.x - from.x) * t,
                                      from.y + (to.y - from.y) * t + arc};
        }
    });
    jump.SetEase(engine::Ease::Linear).SetTarget(*miniRect);
    engine::Sequence sequence = engine::Sequence::Create();
    sequence.Append(engine::PropertyTween::Fade(*miniCat, 1, 0.5))
        .Append(jump)
        .Join(engine::TransformTween::Scale(mini, small, 0.5).SetEase(engine::Ease::InSine))
        .Join(engine::TransformTween::Rotate(mini, 45, 0.5));
    sequence.SetTarget(*this).OnComplete([this] {
        GameSound::Instance().PetToGalleryInLobbySfx();
        if (vfxGetCat) {
            vfxGetCat->Play();
        }
        miniCat->gameObject().SetActive(false);
        Haptic(&HapticManager::CatCollectionHaptic);
        // Two yoyo loops grow the button and bring it back to its size, so it needs no reset
        // afterwards.
        engine::TransformTween::Scale(btn_collection->transform(), 1.1f, 0.2)
            .SetLoops(2, engine::LoopType::Yoyo)
            .SetTarget(*this)
            .OnComplete([this] {
                if (notifyAnimator) {
                    notifyAnimator->gameObject().SetActive(true);
                    notifyAnimator->Play("Anim_Noti");
                }
                kit::WaitInvoke(*this, 0.5, [this] {
                    if (config && config->HasPassedAllLevel(level)) {
                        ShowComingSoonElement();
                    } else {
                        DoAnimationShowProgressReward();
                    }
                });
            });
    });
}

void LobbyControllerUI::DoAnimationShowProgressReward() {
    GameData* data = GameData::Instance();
    if (!data || !config) {
        FinishAllAnim();
        return;
    }
    // The entry and the count are read before the delays and captured by value, so the fill, the
    // text and the decision to pay agree with each other.
    ProgressHintRewardData entry = config->GetProgressWithId(data->progressHintRewardId);
    int n = data->numberOfLevelProgressHintReward;
    kit::WaitInvoke(*this, 0.5, [this, entry, n] {
        float fill =
            entry.Level() > 0 ? static_cast<float>(static_cast<double>(n) / entry.Level()) : 0;
        if (imgFill_quantityOfHintReward) {
            engine::PropertyTween::FillAmount(*imgFill_quantityOfHintReward, fill, 0.5);
        }
        GameSound::Instance().ProgressionSlideSfx();
        // This wait is as long as the fill tween, so the text changes when the bar comes to rest.
        kit::WaitInvoke(*this, 0.5, [this, entry, n] {
            SetTexts(n, entry.Level(), entry.Hint());
            // With a need of 5, a count of 4 ends the arrival here and a count of 5 pays the
            // reward.
            if (n < entry.Level()) {
                FinishAllAnim();
            } else {
                PayProgressReward(entry.Hint());
            }
        });
    });
}

// The full bar's hint icon flies off, the hints are credited once, and the claim popup shows
// them flying to Play; closing it puts the bar back with the next reward.
void LobbyControllerUI::PayProgressReward(int hints) {
    // Nothing is credited on this exit. The count stays due, and SettleUnpaidReward pays it when
    // Start next shows the lobby without the arrival animation.
    if (!hint_object) {
        FinishAllAnim();
        return;
    }
    // Kept for the popup's close handler, which puts the icon back after the flight has moved it.
    hintObjectPosition = hint_object->anchoredPosition;
    if (txt_quantityOfHintReward) {
        txt_quantityOfHintReward->gameObject().SetActive(false);
    }
    engine::TransformTween::Scale(hint_object->transform(), 2.0f, 0.75).SetTarget(*this);
    engine::PropertyTween::AnchoredMove(*hint_object, HINT_FLY_TO, 0.75)
        .SetTarget(*this)
        .OnComplete([this, hints] {
            hint_object->gameObject().SetActive(false);
            // Crediting and resetting stay together: a credit without the reset would leave the
            // same reward due again. The amount comes in as a parameter, so the reset cannot
            // change what the popup shows.
            if (GameData* data = GameData::Instance()) {
                data->AddHint(hints);
                data->ResetProgressHintReward();
            }
            ClaimItemPopup* popup =
                claimItemPopup ? claimItemPopup.Get() : ClaimItemPopup::Instance();
            if (!popup) {
                return;
            }
            popup->SetEnableButtonClaim(true);
            popup->ShowHint(hints);
            if (btn_play) {
                popup->SetPositionDoMoveObject(btn_play->transform(), [this] {
                    if (uiParticle_play) {
                        uiParticle_play->Play();
                    }
                    GameSound::Instance().IconHintToLevelButtonSfx();
                    Haptic(&HapticManager::RewardCollectHaptic);
                    for (engine::Animation* shine :
                         {uiShiny_play.Get(), uiShiny_play_legend.Get()}) {
                        if (shine) {
                            shine->Play("Shine");
                        }
                    }
                });
            }
            // Undoes what the flight changed: visibility, position and scale. The count was reset
            // before the popup opened, so ShowProgressReward(0) draws the next reward and not the
            // one just paid.
            popup->ListenCloseInSession([this] {
                hint_object->gameObject().SetActive(true);
                hint_object->anchoredPosition = hintObjectPosition;
                hint_object->transform().SetLocalScale({1, 1, 1});
                if (txt_quantityOfHintReward) {
                    txt_quantityOfHintReward->gameObject().SetActive(true);
                }
                ShowProgressReward(0);
            });
        });
    // Slightly longer than the 0.75 second flight, so the arrival normally ends after the credit.
    // It does not wait for the popup to close.
    kit::WaitInvoke(*this, 0.8, [this] { FinishAllAnim(); });
}

// Common end of the arrival chain: it brings back the play button that Start hid and clears the
// flag Start set. A new early exit from the chain has to come through here, or the flag stays set.
void LobbyControllerUI::FinishAllAnim() {
    ShowBtnPlay(level);
    CheckTutorial();
    isAnimationPlaying = false;
}

} // namespace game
