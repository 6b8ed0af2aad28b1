#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/tween/Sequence.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AnimationStatePlayer;
class Camera;
class Collider2D;
class GameObject;
class GestureRecognizer;
class Image;
class PanGestureRecognizer;
class PinchGestureRecognizer;
class RectTransform;
class SpriteRenderer;
class TapGestureRecognizer;
} // namespace engine

namespace game {

class CatObject;
class CollectionItemConfig;
class GameControllerUI;
class GameRecord;
class Level;
class TextHolderController;
class VFXPoolController;

// Runs one level in the gameplay scene: instantiates the level's map, resumes a level left
// half-done, turns taps into found cats or wrong taps, keeps the hearts, decides win and loss by
// hearts, frames and moves the camera, and runs the hint and magic-stick boosters. Every change
// is announced through the five events, to which the gameplay screen subscribes. One controller
// plays one level: the scene is loaded afresh for every level.
class GameController : public engine::Component {
public:
    static constexpr int COLLIDER_BUFFER = 20;
    static constexpr float DEFAULT_HINT_ZOOM_SECONDS = 0.25f;

    GameController();
    ~GameController() override;
    static GameController* Instance();

    // Scene references, set by the scene that builds the controller.
    engine::Ref<GameControllerUI> gameControllerUi;
    engine::Ref<TextHolderController> textHolderController;
    engine::Ref<VFXPoolController> vfxFindCatPool;
    engine::Ref<VFXPoolController> vfxHintPool;
    engine::Ref<VFXPoolController> vfxHintLegendPool;
    engine::Ref<engine::GameObject> hintCircle;
    engine::Ref<engine::SpriteRenderer> hintCircleRenderer;
    engine::Color hintNormalColor{1, 0.85f, 0.2f, 1};
    engine::Color hintLegendColor{0.75f, 0.4f, 1, 1};
    engine::Ref<engine::RectTransform> errorMark;
    engine::Ref<engine::RectTransform> top_high, top_low, bot_high, bot_low;
    float zoomMinMaxRatio = 5;
    float cooldownError = 1;
    float camMoveSpeedWhenHint = 5;
    float camMoveSpeedWhenMagicStick = 5;
    engine::Ref<engine::GameObject> magicStick;
    engine::Ref<engine::AnimationStatePlayer> magicStickAnimator;
    float timeBeforeSelect = 0.5f;
    float timeAfterSelect = 0.5f;
    // The catalogue; when not set, the one loaded by the config manager.
    const CollectionItemConfig* config = nullptr;
    // Instantiates a level template by its catalogue path and returns its root (null when it
    // cannot be loaded); when not set, templates load through the resource loader.
    std::function<engine::GameObject*(const std::string& path)> mapLoader;

    // Events. OnFoundItem(isSelect, cat, remain): isSelect false for a cat restored from the
    // record; remain is the number of cats still hidden after this one.
    engine::Event<GameController, bool> OnPickError;
    engine::Event<GameController, bool, int, int> OnInitItems;
    engine::Event<GameController, bool, CatObject&, int> OnFoundItem;
    engine::Event<GameController> OnWinLevel;
    engine::Event<GameController> OnLoseLevel;

    // Plays `level`. When it is not the player's current level (GameData.level) it is played
    // for a look: on a record of its own that is never stored, and a win leaves the player's
    // progress alone.
    void LoadLevel(int level);
    // Whether the level in play is the player's current one (its win advances progress).
    bool PlaysForProgress() const { return forProgress; }
    // Why the last LoadLevel left no map (None when it loaded).
    enum class LoadProblem { None, NoConfig, NoPicture, BrokenTemplate };
    LoadProblem GetLoadProblem() const { return loadProblem; }
    // Finds a cat (taps, tutorials, the magic stick); nothing for a cat already found.
    void Select(CatObject& catObject);
    bool IsEnableInteract() const { return enableInteract; }
    void SetCanInteract(bool value) { enableInteract = value; }
    bool IsLevelLegendary() const { return isLegendaryMode; }
    // Takes the current record's hearts again (after the out-of-hearts popup refilled them).
    void UpdateRecord();

    const std::vector<engine::Ref<CatObject>>& AllItems() const { return allItems; }
    const std::vector<engine::Ref<engine::GameObject>>& AllHints() const { return allHints; }

    // Camera.
    void CalculateCameraZoom();
    void CalculateCameraBounds(float sizeCam);
    engine::Vec3 CheckSetPosition(engine::Vec3 position) const;
    void ReCalculateCamera();
    void ZoomIn(float zoomRatio, float duration, std::function<void()> callback);
    void ScaleCenter(float orthoSize, float duration);
    float GetScale() const;
    engine::Vec2 GetCameraZoomSize() const { return zoomValue; }

    // Boosters.
    bool CheckCanHint();
    void Hint(std::function<void()> callBack);
    bool CheckMagic() const { return !allItems.empty(); }
    void UseMagicStick(std::function<void()> callback);
    void SetMagicStickPosition(CatObject& catObject);

    // Read access for the screen, tests and the bot.
    engine::Camera* MainCamera() const;
    Level* CurrentLevel() const;
    engine::GameObject* Map() const;
    // The level's record, read afresh each time: the player's record can be replaced whole (a
    // reset, a retry, a load), so no pointer to it is kept.
    GameRecord* Record() const;
    int NumAllCat() const { return numAllCat; }
    int CurrentCatFoundCount() const { return currentCatFoundCount; }
    int CurrentHeart() const { return currentHeart; }
    int RemainTime() const { return remainTime; }
    bool HasDoneCooldownError() const { return hasDoneCooldownError; }
    engine::Bounds CameraBounds() const { return cameraBounds; }
    engine::Vec3 CamPosZoomOutMax() const { return camPosZoomOutMax; }
    float TopHeight() const { return topHeight; }
    float BotHeight() const { return botHeight; }
    CatObject* CurrentCatHint() const;
    engine::TapGestureRecognizer* TapGesture() const { return tapGesture.get(); }
    engine::PanGestureRecognizer* PanGesture() const { return panGesture.get(); }
    engine::PinchGestureRecognizer* PinchGesture() const { return scaleGesture.get(); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

private:
    // Loading.
    const CollectionItemConfig* Catalogue() const;
    static const CollectionItemConfig* DefaultCatalogue();
    static engine::GameObject* LoadTemplate(const std::string& path);
    void RegisterHintCircle();
    void UnregisterPools();
    bool InstantiateMap(const std::string& path);
    void CollectCats();
    void SettleRecord(int level);
    void SettlePlayerRecord(int level);
    void RestoreCats();
    void RestoreHint(CatObject& cat);
    void FrameCamera();
    float MarkerWorldY(const engine::RectTransform* marker) const;
    engine::Tween TweenCameraSize(float to, float duration);

    // Taps.
    void CreateGestures();
    void RemoveGestures();
    void OnTap(engine::GestureRecognizer& gesture);
    void OnPan(engine::GestureRecognizer& gesture);
    void OnPinch(engine::GestureRecognizer& gesture);
    bool IsPointerOverUI(engine::Vec2 screenPoint) const;
    void WrongTap(engine::Vec3 worldPoint);
    void ShowErrorMark(engine::Vec3 worldPoint);
    void ReleaseHintsOf(CatObject& cat);
    void ShowTextLabel(CatObject& cat);
    void Win();

    // Boosters.
    void ShuffleItems();
    bool ChooseHintCat();
    bool IsHintable(const CatObject* cat) const;
    engine::GameObject* TakeHintCircle(CatObject& cat);
    void ReleaseToPool(engine::GameObject& object);
    void ShowHint(engine::Ref<engine::GameObject> circle, engine::Ref<CatObject> cat,
                  const std::function<void()>& callBack);
    void AppendStickStep(engine::Sequence& sequence, CatObject& cat, engine::Vec3& from);
    void ShowStickAt(CatObject& cat);
    void PlayStickAnimation();
    void PlayEffect(VFXPoolController* pool, engine::Vec3 position);
    void HapticFind();
    void HapticWrong();

    std::array<engine::Collider2D*, COLLIDER_BUFFER> collider2Ds{};
    engine::Ref<engine::Camera> mainCamera;
    engine::Ref<engine::GameObject> map;
    // The record of a level played for a look.
    std::unique_ptr<GameRecord> lookRecord;
    bool forProgress = true;
    LoadProblem loadProblem = LoadProblem::None;
    std::unique_ptr<engine::PinchGestureRecognizer> scaleGesture;
    std::unique_ptr<engine::PanGestureRecognizer> panGesture;
    std::unique_ptr<engine::TapGestureRecognizer> tapGesture;
    std::vector<engine::Connection> gestureConnections;
    std::vector<engine::Ref<CatObject>> allItems;
    std::vector<engine::Ref<engine::GameObject>> allHints;
    engine::Ref<Level> currentLevel;
    engine::Vec2 zoomValue;
    engine::Bounds cameraBounds;
    float topHeight = 0;
    float botHeight = 0;
    engine::Ref<engine::Image> errorImage;
    int numAllCat = 0;
    int currentCatFoundCount = 0;
    int currentHeart = 0;
    engine::Sequence hintSequence;
    engine::Sequence magicStickSequence;
    engine::Vec3 camPosZoomOutMax;
    bool enableInteract = true;
    engine::Ref<CatObject> currentCatHint;
    std::vector<engine::Ref<engine::GameObject>> idleHintCircles;
    bool hasDoneCooldownError = true;
    bool isLegendaryMode = false;
    int remainTime = 0;
};

} // namespace game
