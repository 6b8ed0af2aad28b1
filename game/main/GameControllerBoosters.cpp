// GameController: the hint and the magic stick, with their camera sequences.
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/space/Camera.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TransformTween.h"
#include "engine/tween/TweenManager.h"
#include "game/GameConst.h"
#include "game/TextConst.h"
#include "game/VFXPoolController.h"
#include "game/data/GameRecord.h"
#include "game/main/CatObject.h"
#include "game/main/GameController.h"
#include "kit/gui/KitTooltipManager.h"
#include "kit/utils/CollectionUtils.h"

#include <algorithm>
#include <sstream>

namespace game {
namespace {

// Seconds, as passed to the tooltip's Show.
constexpr double HINT_TOOLTIP_SECONDS = 3;

std::string Text(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

} // namespace

void GameController::ShuffleItems() {
    kit::CollectionUtils::Shuffle(allItems);
}

// Decides whether a hint can be offered and stores the choice in currentCatHint for a later Hint
// call. It has side effects: allItems is reshuffled and the previous choice is replaced.
bool GameController::CheckCanHint() {
    if (allItems.empty()) {
        return false;
    }
    // Found cats leave both lists, so equal sizes mean that each hidden cat already has its
    // circle. With 4 cats hidden and 4 circles listed, the tooltip is shown and no choice is made.
    if (allItems.size() == allHints.size()) {
        engine::Log::Info("Đã hint hết số mèo còn chưa tìm");
        if (kit::KitTooltipManager* tooltips = kit::KitTooltipManager::Instance()) {
            tooltips->Show(TextConst::HINT_FULL, HINT_TOOLTIP_SECONDS, engine::Ease::Linear);
        }
        return false;
    }
    // ChooseHintCat takes the first match, so the shuffle is what makes the hinted cat random.
    ShuffleItems();
    if (!ChooseHintCat()) {
        engine::Log::Info("Không tìm thấy mèo chưa hint");
        return false;
    }
    return true;
}

bool GameController::ChooseHintCat() {
    currentCatHint.Reset();
    for (auto& cat : allItems) {
        if (IsHintable(cat.Get())) {
            currentCatHint = cat;
            return true;
        }
    }
    return false;
}

// A hint circle is parented to its cat, so a child count of zero means no circle yet. The pointer
// is also looked up in allItems to confirm that the cat is still hidden in this level.
bool GameController::IsHintable(const CatObject* cat) const {
    return cat && cat->CanActive() && cat->transform().childCount() == 0 &&
           std::any_of(allItems.begin(), allItems.end(),
                       [cat](const engine::Ref<CatObject>& item) { return item.Get() == cat; });
}

// Reserves a circle and records the hint at once, then moves the camera and reveals the circle on
// arrival. callBack runs at the end of that move, or immediately when there is nothing to hint.
void GameController::Hint(std::function<void()> callBack) {
    // The choice may be stale (a paid hint runs after its advert): the cat may have been found
    // or circled since. Choose again then, and use a choice only once.
    if (!IsHintable(currentCatHint.Get()) && !ChooseHintCat()) {
        engine::Log::Info("Không tìm thấy mèo chưa hint");
    }
    CatObject* cat = currentCatHint.Get();
    currentCatHint.Reset();
    engine::GameObject* circle = cat ? TakeHintCircle(*cat) : nullptr;
    if (!circle || !mainCamera) {
        // Nothing to hint: give control back rather than leave the screen waiting.
        if (callBack) {
            callBack();
        }
        return;
    }
    allHints.emplace_back(circle);
    // Recorded before the camera moves, so a level left during the move still restores this hint.
    if (GameRecord* record = Record()) {
        record->IdsCatLookUp.Add(cat->id);
    }
    hintSequence.Kill();
    CalculateCameraBounds(zoomValue.y);
    engine::Transform& cam = mainCamera->transform();
    // The camera first goes to the zoomed-out height while keeping its x, then slides sideways to
    // the cat's column. Both points pass through CheckSetPosition, so the travel distance is
    // measured between the adjusted positions.
    engine::Vec3 start = CheckSetPosition({cam.position().x, camPosZoomOutMax.y, 0});
    engine::Vec3 column =
        CheckSetPosition({cat->transform().localPosition().x, camPosZoomOutMax.y, 0});
    // Distance over speed gives seconds: 10 units at the default speed of 5 take 2 seconds.
    double travel = engine::Vec3::Distance(start, column) / camMoveSpeedWhenHint;
    engine::Ref<engine::GameObject> circleRef(circle);
    engine::Ref<CatObject> catRef(cat);
    engine::Ref<GameController> self(this);
    hintSequence = engine::Sequence::Create();
    // Join runs the move alongside the zoom, and the sideways slide is appended so that it begins
    // only after both.
    hintSequence.Append(TweenCameraSize(zoomValue.y, DEFAULT_HINT_ZOOM_SECONDS))
        .Join(engine::TransformTween::Move(cam, start, DEFAULT_HINT_ZOOM_SECONDS))
        .Append(engine::TransformTween::MoveX(cam, column.x, travel)
                    .SetEase(engine::Ease::InOutSine)
                    .OnComplete([self, circleRef, catRef, callBack] {
                        if (self) {
                            self->ShowHint(circleRef, catRef, callBack);
                        }
                    }));
    hintSequence.SetTarget(*this);
}

void GameController::ShowHint(engine::Ref<engine::GameObject> circle, engine::Ref<CatObject> cat,
                              const std::function<void()>& callBack) {
    // The cat may have been found while the camera moved; its circle went back to the pool then.
    if (circle && cat && cat->CanActive()) {
        circle->SetActive(true);
        cat->SetClickAreaWhenHint();
        PlayEffect(isLegendaryMode ? vfxHintLegendPool.Get() : vfxHintPool.Get(),
                   circle->transform().position());
    }
    // Called even when the circle is not shown, since the caller is waiting to continue.
    if (callBack) {
        callBack();
    }
}

// Queues one step per chosen cat and ends with a callback that hides the stick. With no cats left
// the sequence holds only that callback, so the caller is still notified.
void GameController::UseMagicStick(std::function<void()> callback) {
    if (GameRecord* record = Record()) {
        ++record->NumUseMagicStick;
    }
    ShuffleItems();
    // Caps the count at the cats remaining, which keeps the iterator range below within allItems.
    std::size_t n = std::min<std::size_t>(
        allItems.size(), static_cast<std::size_t>(GameConst::CAT_FIND_MAGIC_STICK));
    engine::Log::Info("Magic stick find " + std::to_string(n));
    // A copy is needed because Select erases from allItems while the sequence is running.
    std::vector<engine::Ref<CatObject>> chosen(allItems.begin(),
                                               allItems.begin() + static_cast<long>(n));
    magicStickSequence.Kill();
    magicStickSequence = engine::Sequence::Create();
    engine::Vec3 from = mainCamera ? mainCamera->transform().position() : engine::Vec3{};
    for (auto& cat : chosen) {
        AppendStickStep(magicStickSequence, *cat, from);
    }
    engine::Ref<GameController> self(this);
    magicStickSequence.AppendCallback([self, callback] {
        if (self && self->magicStick) {
            self->magicStick->SetActive(false);
        }
        if (callback) {
            callback();
        }
    });
    magicStickSequence.SetTarget(*this);
}

// Adds a camera move, a pause, the find and a second pause. The in-out parameter from carries the
// end point to the next call, so each duration is measured from the previous cat and not from
// where the camera stands now.
void GameController::AppendStickStep(engine::Sequence& sequence, CatObject& cat,
                                     engine::Vec3& from) {
    engine::Vec3 to = CheckSetPosition(cat.transform().position());
    float distance = engine::Vec2::Distance(from.XY(), to.XY());
    double duration = distance / camMoveSpeedWhenMagicStick;
    engine::Log::Info("Distance = " + Text(distance));
    engine::Log::Info("Duration = " + Text(static_cast<float>(duration)));
    engine::Ref<GameController> self(this);
    engine::Ref<CatObject> catRef(cat);
    if (mainCamera) {
        sequence.Append(engine::TransformTween::Move(mainCamera->transform(), to, duration)
                            .SetEase(engine::Ease::InOutSine)
                            .OnComplete([self, catRef] {
                                if (self && catRef) {
                                    self->ShowStickAt(*catRef);
                                }
                            }));
    }
    sequence.AppendInterval(timeBeforeSelect);
    // The cat may have been tapped while the camera was on its way; Select then does nothing
    // because it is no longer in allItems.
    sequence.AppendCallback([self, catRef] {
        if (self && catRef) {
            self->Select(*catRef);
        }
    });
    sequence.AppendInterval(timeAfterSelect);
    from = to;
}

void GameController::ShowStickAt(CatObject& cat) {
    if (!magicStick) {
        return;
    }
    // Activated before the animation is played, and positioned first so that it starts at this cat
    // instead of the previous one.
    magicStick->SetActive(true);
    SetMagicStickPosition(cat);
    PlayStickAnimation();
}

void GameController::SetMagicStickPosition(CatObject& catObject) {
    if (!magicStick) {
        return;
    }
    // The world x decides the side, with 0 counted as right. At x = 2 the stick is mirrored by a
    // scale of -1; at x = -2 it keeps its normal direction. The same flag goes to
    // GetMagicStickPosition so that placement matches the mirroring.
    bool onTheRight = catObject.transform().position().x >= 0;
    engine::Transform& stick = magicStick->transform();
    stick.SetLocalScale(onTheRight ? engine::Vec3{-1, 1, 1} : engine::Vec3{1, 1, 1});
    stick.SetPosition(catObject.GetMagicStickPosition(onTheRight));
}

} // namespace game
