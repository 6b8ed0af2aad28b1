#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Animation;
class AnimationStatePlayer;
class GameObject;
class Image;
class RectTransform;
class Sprite;
class Text;
class Transform;
} // namespace engine

namespace game {

class CollectionItemConfig;

// The collection cat the player is earning: its picture in colour under a black-and-white copy
// whose mask rises with the progress, its name on a ribbon and "done/total". Past the last level
// it shows the questioned cat. Layout fragment "UI/CatIconContainer"; its clips "Cat_In",
// "Change_Cat" (whose event "ChangeCat" switches to the next cat) and "Cat_Out" play on the root,
// "Scale_Text" on the progress text.
class CatIconContainer : public engine::Component {
public:
    static constexpr const char* LAYOUT = "UI/CatIconContainer";
    static constexpr const char* QUESTIONED_SPRITE = "Sprites/Collection/cat_coming_soon";
    static constexpr const char* RIBBON_NORMAL = "Sprites/UI/ribbon_normal";
    static constexpr const char* RIBBON_LEGEND = "Sprites/UI/ribbon_legend";
    static constexpr const char* CHANGE_CAT_EVENT = "ChangeCat";

    engine::Ref<engine::RectTransform> catRectTransform;
    engine::Ref<engine::RectTransform> mask;
    engine::Ref<engine::Image> iconColor;
    engine::Ref<engine::Image> iconBW;
    engine::Ref<engine::Text> txt_pet_name;
    engine::Ref<engine::Text> txt_progress;
    engine::Ref<engine::AnimationStatePlayer> txtProgressAnimator;
    engine::Ref<engine::Image> ribbon;
    std::shared_ptr<engine::Sprite> ribbonNormal, ribbonLegend;
    std::shared_ptr<engine::Sprite> catComingSoon;
    engine::Ref<engine::Animation> catAnimation;
    double duration = 1;
    float offsetY = 20;
    // The catalogue (the config manager's when null).
    const CollectionItemConfig* catalogue = nullptr;

    // Instantiates the fragment under `parent`, stretched over it; null (logged) when missing.
    static CatIconContainer* Create(engine::Transform& parent);

    std::shared_ptr<engine::Sprite> UpdateCatContainer(int level);
    std::shared_ptr<engine::Sprite> UpdateIcon(int level);
    void ChangeTextProgress(int value1, int value2);
    void SetProgress(int value, int total);
    engine::Vec2 GetPos(int value, int total) const;
    void DoAnimProgress(int oldValue, int newValue, int total, std::function<void()> callback);
    void ShowQuestionedCat();
    void PlayAnimTextProgress();
    void PlayAnimation(const std::string& animName);
    void StopAnimation();
    void CallbackAnimChangeCat();

protected:
    void Awake() override;
    bool WantsUpdate() const override { return false; }

private:
    const CollectionItemConfig* Catalogue() const;
    // Puts the mask at height `y` and keeps the grey picture inside it where the colour one is.
    void SetMaskY(float y);

    engine::Ref<engine::RectTransform> bwHolder;
};

} // namespace game
