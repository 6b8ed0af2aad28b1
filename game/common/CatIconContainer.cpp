/*
 * Shows one collection cat and how much of it is earned, looking the cat up in the catalogue by
 * level. UpdateCatContainer sets pictures, name, count and mask at once, while DoAnimProgress
 * moves only the mask over time; both turn a count into a height through GetPos and apply it
 * through SetMaskY. Awake has to bind the parts first, since an unbound part is skipped silently.
 * The change-cat animation event switches the display to the cat of the player's current level.
 */
#include "game/common/CatIconContainer.h"

#include "engine/animation/Animation.h"
#include "engine/animation/AnimationStatePlayer.h"
#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/render/RegisterRenderComponents.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutBinder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameSound.h"
#include "game/TextConst.h"
#include "game/common/LoadedCatalogue.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "kit/utils/WaitInvoke.h"

#include <algorithm>

namespace game {

CatIconContainer* CatIconContainer::Create(engine::Transform& parent) {
    engine::GameObject* root = engine::Layout::Instantiate(LAYOUT, &parent);
    CatIconContainer* container = root ? root->GetComponent<CatIconContainer>() : nullptr;
    if (!container) {
        engine::Log::Error(std::string("CatIconContainer: layout ") + LAYOUT +
                           " is missing or has no CatIconContainer");
        return nullptr;
    }
    if (auto* rect = root->GetComponent<engine::RectTransform>()) {
        rect->StretchToParent();
    }
    return container;
}

void CatIconContainer::Awake() {
    engine::LayoutBinder bind(gameObject());
    bind.Bind(catRectTransform, "catRect");
    bind.Bind(mask, "mask");
    bind.Bind(bwHolder, "mask/bwHolder");
    bind.Bind(iconColor, "iconColor");
    bind.Bind(iconBW, "iconBW");
    bind.Bind(txt_pet_name, "txt_pet_name");
    bind.Bind(txt_progress, "txt_progress");
    // The progress text and the player of its scale animation sit on the same object, hence the
    // repeated path.
    bind.Bind(txtProgressAnimator, "txt_progress");
    bind.Bind(ribbon, "ribbon");
    catAnimation = gameObject().GetComponent<engine::Animation>();
    ribbonNormal = engine::ReadSpriteReference(RIBBON_NORMAL);
    ribbonLegend = engine::ReadSpriteReference(RIBBON_LEGEND);
    catComingSoon = engine::ReadSpriteReference(QUESTIONED_SPRITE);
    if (catAnimation) {
        catAnimation->SetEventHandler(CHANGE_CAT_EVENT, [this](const engine::AnimationEventInfo&) {
            CallbackAnimChangeCat();
        });
    }
}

// A catalogue set on the component wins over the config manager's. It is looked up at each call,
// so one that becomes available later is still found.
const CollectionItemConfig* CatIconContainer::Catalogue() const {
    return catalogue ? catalogue : LoadedCatalogue();
}

// Returns the colour picture, or null when no cat is found for the level; in that case name, count
// and mask stay as they were.
std::shared_ptr<engine::Sprite> CatIconContainer::UpdateCatContainer(int level) {
    std::shared_ptr<engine::Sprite> sprite = UpdateIcon(level);
    const CollectionItemConfig* config = Catalogue();
    const CollectionItemData* cat = nullptr;
    if (!config || !config->FindCollectionData(level, cat) || !cat) {
        return sprite;
    }
    auto [index, owner] = config->GetProgressOfCollection(level);
    int total = static_cast<int>(cat->Levels().size());
    if (txt_pet_name) {
        txt_pet_name->text = cat->Name();
    }
    // ShowQuestionedCat hides the mask and the grey picture, so a real cat has to bring them back.
    if (mask) {
        mask->gameObject().SetActive(true);
    }
    if (iconBW) {
        iconBW->gameObject().SetActive(true);
    }
    ChangeTextProgress(index, total);
    // A negative index reads "N/A" in the text, but the mask treats it as no progress.
    SetProgress(std::max(index, 0), total);
    return sprite;
}

std::shared_ptr<engine::Sprite> CatIconContainer::UpdateIcon(int level) {
    const CollectionItemConfig* config = Catalogue();
    const CollectionItemData* cat = nullptr;
    if (!config || !config->FindCollectionData(level, cat) || !cat) {
        return nullptr;
    }
    std::shared_ptr<engine::Sprite> colour = engine::ReadSpriteReference(cat->Icon());
    if (iconColor) {
        iconColor->sprite = colour;
        iconColor->SetNativeSize();
    }
    if (iconBW) {
        // The grey picture is found by name: the colour picture's path with "_2" added.
        iconBW->sprite = engine::ReadSpriteReference(cat->Icon() + "_2");
        iconBW->SetNativeSize();
        if (auto* rect = iconBW->gameObject().GetComponent<engine::RectTransform>()) {
            rect->StretchToParent();
            rect->pivot = {0.5f, 0.5f};
        }
    }
    if (ribbon) {
        ribbon->sprite = cat->Legend() ? ribbonLegend : ribbonNormal;
    }
    return colour;
}

void CatIconContainer::ChangeTextProgress(int value1, int value2) {
    engine::Log::Info("Change Text Progress");
    if (txt_progress) {
        txt_progress->text =
            value1 < 0 ? "N/A" : std::to_string(value1) + "/" + std::to_string(value2);
    }
}

void CatIconContainer::SetProgress(int value, int total) {
    engine::Log::Info("SetProgress | value = " + std::to_string(value) +
                      " total = " + std::to_string(total));
    SetMaskY(GetPos(value, total).y);
}

// The mask height for a count, as a share of the cat's height plus offsetY. With a rect 180 high
// and offsetY 20, 3 of 5 gives 200 * 3 / 5 = 120. Without a cat rect or with a total of 0 the
// height is 0.
engine::Vec2 CatIconContainer::GetPos(int value, int total) const {
    float x = mask ? mask->anchoredPosition.x : 0;
    if (!catRectTransform || total <= 0) {
        return {x, 0};
    }
    // Kept as a double so that value / total is not cut to a whole number.
    double height = catRectTransform->rect().height + offsetY;
    return {x, static_cast<float>(height * value / total)};
}

void CatIconContainer::SetMaskY(float y) {
    if (mask) {
        mask->anchoredPosition.y = y;
    }
    // The holder is a child of the mask and would move with it; the opposite offset cancels that.
    // A mask at 120 puts the holder at -120.
    if (bwHolder) {
        bwHolder->anchoredPosition.y = -y;
    }
}

// Slides the mask from the old count to the new one, then runs the callback. The count text is not
// touched, so the caller updates it through ChangeTextProgress.
void CatIconContainer::DoAnimProgress(int oldValue, int newValue, int total,
                                      std::function<void()> callback) {
    engine::Log::Info("Do Anim Progress | old Value = " + std::to_string(oldValue) +
                      " | newValue = " + std::to_string(newValue) +
                      " | total = " + std::to_string(total));
    // The fill sound comes halfway through the slide, at 0.5 s with the default duration of 1.
    kit::WaitInvoke(*this, duration / 2, [] { GameSound::Instance().PetFillInLobbySfx(); });
    float from = GetPos(oldValue, total).y;
    float to = GetPos(newValue, total).y;
    // Puts the mask at the starting height straight away, whatever height an earlier update left
    // it at.
    SetMaskY(from);
    engine::TweenValueTo(from, to, duration, [this](float y) { SetMaskY(y); })
        .SetEase(engine::Ease::InOutSine)
        .SetTarget(*this)
        .OnComplete(std::move(callback));
}

// Needs no catalogue: the picture and ribbon come from the sprites read in Awake. The next
// successful UpdateCatContainer undoes all of it.
void CatIconContainer::ShowQuestionedCat() {
    if (iconColor) {
        iconColor->sprite = catComingSoon;
        iconColor->SetNativeSize();
    }
    if (mask) {
        mask->gameObject().SetActive(false);
    }
    if (iconBW) {
        iconBW->gameObject().SetActive(false);
    }
    if (txt_progress) {
        txt_progress->text = "?";
    }
    if (txt_pet_name) {
        txt_pet_name->text = TextConst::QUESTIONED_CAT;
    }
    if (ribbon) {
        ribbon->sprite = ribbonNormal;
    }
}

void CatIconContainer::PlayAnimTextProgress() {
    if (txtProgressAnimator) {
        txtProgressAnimator->Play("Scale_Text");
    }
}

void CatIconContainer::PlayAnimation(const std::string& animName) {
    if (catAnimation && !catAnimation->Play(animName)) {
        engine::Log::Warning("CatIconContainer: no clip " + animName);
    }
}

void CatIconContainer::StopAnimation() {
    if (catAnimation) {
        catAnimation->Stop();
    }
}

// Run by the animation's event, so the picture changes at the moment the clip chooses.
void CatIconContainer::CallbackAnimChangeCat() {
    const CollectionItemConfig* config = Catalogue();
    GameData* data = GameData::Instance();
    // Without game data the first level's cat is shown.
    int level = data ? data->level : 1;
    if (config && config->HasPassedAllLevel(level)) {
        ShowQuestionedCat();
    } else {
        UpdateCatContainer(level);
    }
    GameSound::Instance().ChangePetInLobbySfx();
}

} // namespace game
