/*
 * Loads a level's map, matches its cats against a record of earlier play, and then handles taps
 * until the hearts run out or the last cat is found. LoadLevel sets the state in a fixed order:
 * cats and counters, hearts and time from the record, the initial event, then replayed finds and
 * hints. From there OnTap sends each accepted tap to Select, ReSelect or WrongTap. The list of
 * hidden cats, the list of shown hints and the pool of idle circles must stay in step, because the
 * finding and hint code both read them. Listeners run synchronously inside these steps, so several
 * steps re-read or guard state around an event.
 */
#include "game/main/GameController.h"

#include "engine/animation/AnimationStatePlayer.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/GestureHost.h"
#include "engine/input/PanGestureRecognizer.h"
#include "engine/input/PinchGestureRecognizer.h"
#include "engine/input/TapGestureRecognizer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/space/Camera.h"
#include "engine/space/Collider2D.h"
#include "engine/space/Physics2D.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenTo.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameConst.h"
#include "game/HapticManager.h"
#include "game/TextHolderController.h"
#include "game/VFXPoolController.h"
#include "game/config/AssetProblem.h"
#include "game/config/CollectionItemConfig.h"
#include "game/data/GameData.h"
#include "game/data/GameRecord.h"
#include "game/main/CatObject.h"
#include "game/main/GameControllerUI.h"
#include "game/main/Level.h"
#include "game/main/LevelRecordSettler.h"
#include "game/main/LevelWin.h"
#include "game/main/WrongTapRule.h"
#include "kit/config/KitConfigManager.h"
#include "kit/gui/KitGuiUtils.h"
#include "kit/object/KitPool.h"

#include <algorithm>
#include <span>
#include <sstream>

namespace game {
namespace {

// Returns a reference to the function-local static, so callers can both read and assign the single
// instance pointer. The static is initialised on first use, which removes any dependence on
// start-up order between source files.
GameController*& Slot() {
    static GameController* instance = nullptr;
    return instance;
}

std::string BoundsText(const engine::Bounds& b) {
    std::ostringstream out;
    out << "Center: (" << b.center.x << ", " << b.center.y << ", " << b.center.z << "), Extents: ("
        << b.extents.x << ", " << b.extents.y << ", " << b.extents.z << ")";
    return out.str();
}

} // namespace

GameController::GameController() = default;

// Clears the slot even when OnDestroy did not run. The comparison matters when a second controller
// exists: destroying that one must leave the registered instance in place.
GameController::~GameController() {
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

GameController* GameController::Instance() {
    return Slot();
}

void GameController::Awake() {
    // The first controller to wake keeps the slot; a later one still works as a component but is
    // not returned by Instance().
    if (!Slot()) {
        Slot() = this;
    }
}

// The scene sets the references after adding the component, so they are read here.
void GameController::Start() {
    RegisterHintCircle();
    if (errorMark) {
        errorImage = errorMark->gameObject().GetComponent<engine::Image>();
    }
    // A camera assigned beforehand is kept; the main camera is only a fallback.
    if (!mainCamera) {
        mainCamera = engine::Camera::main();
    }
    CreateGestures();
}

// Gestures and sequences hold callbacks into this controller, so they are stopped before the pools
// are emptied and the slot is given up.
void GameController::OnDestroy() {
    RemoveGestures();
    hintSequence.Kill();
    magicStickSequence.Kill();
    UnregisterPools();
    if (Slot() == this) {
        Slot() = nullptr;
    }
}

const CollectionItemConfig* GameController::Catalogue() const {
    return config ? config : DefaultCatalogue();
}

engine::Camera* GameController::MainCamera() const {
    return mainCamera.Get();
}

Level* GameController::CurrentLevel() const {
    return currentLevel.Get();
}

engine::GameObject* GameController::Map() const {
    return map.Get();
}

CatObject* GameController::CurrentCatHint() const {
    return currentCatHint.Get();
}

// Loading -----------------------------------------------------------------------------------

void GameController::LoadLevel(int level) {
    // The old map is dropped before the catalogue lookup, so a failed load leaves no map rather
    // than the previous level's.
    if (map) {
        engine::GameObject::Destroy(map.Get());
        map.Reset();
    }
    const CollectionItemConfig* catalogue = Catalogue();
    std::string path;
    loadProblem = LoadProblem::None;
    if (!catalogue || !catalogue->FindLevel(level, path)) {
        engine::Log::Error("Không có config cho level " + std::to_string(level));
        loadProblem = LoadProblem::NoConfig;
        return;
    }
    isLegendaryMode = catalogue->IsLegendMode(level);
    // Must precede RestoreCats: circles made for restored hints copy their colour from this
    // renderer.
    if (hintCircleRenderer) {
        hintCircleRenderer->color = isLegendaryMode ? hintLegendColor : hintNormalColor;
    }
    engine::Log::Info("play level: " + path);
    engine::Log::Info(std::string("Mode ") + (isLegendaryMode ? " Legendary" : "Normal"));
    if (!InstantiateMap(path)) {
        return;
    }
    // From here the order counts. CollectCats supplies the cats and their total, SettleRecord
    // needs both, and OnInitItems gives listeners the full total before RestoreCats raises one
    // event per cat already found.
    engine::Log::Info("Bounds = " + BoundsText(currentLevel->GetBounds()));
    CollectCats();
    SettleRecord(level);
    engine::Log::Info("remain Time = " + std::to_string(remainTime));
    OnInitItems.Raise(isLegendaryMode, numAllCat, remainTime);
    RestoreCats();
    FrameCamera();
}

// Rebuilds the per-level lists and counters from the map's children; the true argument is passed
// so that inactive cats are included. The hearts set here are a starting value that SettleRecord
// replaces.
void GameController::CollectCats() {
    allHints.clear();
    allItems.clear();
    std::vector<CatObject*> cats;
    map->GetComponentsInChildren(cats, true);
    for (CatObject* cat : cats) {
        allItems.emplace_back(cat);
    }
    currentHeart = GameConst::MAX_HEART;
    numAllCat = static_cast<int>(allItems.size());
    currentCatFoundCount = 0;
}

void GameController::SettleRecord(int level) {
    GameData* player = GameData::Instance();
    // Without GameData the level counts as progress, which is also why the code below may
    // dereference player. Example: with the player on level 12, loading 12 plays for progress and
    // loading 5 plays for a look.
    forProgress = !player || player->level == level;
    if (forProgress) {
        SettlePlayerRecord(level);
        return;
    }
    engine::Log::Info("Level " + std::to_string(level) +
                      " is played for a look (the player is on " + "level " +
                      std::to_string(player->level) +
                      "): its record is not kept and a win leaves progress alone");
    // Held in lookRecord, which Record() returns while forProgress is false, so finds and lost
    // hearts are written there and not to the player's record.
    lookRecord = LevelRecordSettler::FreshRecord(level, *Catalogue());
    currentHeart = lookRecord->Heart;
    remainTime = lookRecord->RemainTime;
}

void GameController::SettlePlayerRecord(int level) {
    auto settled = LevelRecordSettler::Settle(level, *Catalogue());
    currentHeart = settled.heart;
    remainTime = settled.remainTime;
    std::vector<int> ids;
    for (auto& cat : allItems) {
        ids.push_back(cat->id);
    }
    // Ids that no cat in this map carries are removed before the finished check, which is given
    // the number of cats actually present.
    LevelRecordSettler::DropUnknownIds(*settled.record, ids);
    if (LevelRecordSettler::StartOverIfFinished(level, *Catalogue(), numAllCat)) {
        // Starting over changes the record, so the values copied from settled are outdated; they
        // are fetched again through Record() instead of through the earlier pointer.
        currentHeart = Record()->Heart;
        remainTime = Record()->RemainTime;
    }
}

// Splits the cats into found and hinted first, then replays each group. The found loop erases from
// allItems, so doing that work inside the first loop would invalidate its iteration. A cat listed
// under both ids counts as found only.
void GameController::RestoreCats() {
    std::vector<engine::Ref<CatObject>> found;
    std::vector<engine::Ref<CatObject>> hinted;
    // Read before any event is raised: a listener may replace the record.
    const GameRecord& record = *Record();
    for (auto& cat : allItems) {
        cat->Init(isLegendaryMode, currentLevel->GetLegendarySelectedMaterial());
        if (record.IdsCatFound.Contains(cat->id)) {
            found.push_back(cat);
        } else if (record.IdsCatLookUp.Contains(cat->id)) {
            hinted.push_back(cat);
        }
    }
    for (auto& cat : found) {
        // Replayed finds pass false and skip Select, so they add no ids, effects or win check.
        // With 10 cats and 3 already found, listeners receive 9, 8 and 7 remaining, and
        // currentCatFoundCount ends at 3.
        cat->Active(true);
        std::erase(allItems, cat);
        OnFoundItem.Raise(false, *cat, static_cast<int>(allItems.size()));
        ++currentCatFoundCount;
    }
    for (auto& cat : hinted) {
        RestoreHint(*cat);
    }
}

// Puts a circle back at once, without the camera move of Hint. The cat's id is already in the
// record's looked-up list, so nothing is written there.
void GameController::RestoreHint(CatObject& cat) {
    engine::GameObject* circle = TakeHintCircle(cat);
    if (!circle) {
        return;
    }
    circle->SetActive(true);
    allHints.emplace_back(circle);
    cat.SetClickAreaWhenHint();
}

// Taps ----------------------------------------------------------------------------------------

void GameController::CreateGestures() {
    scaleGesture = std::make_unique<engine::PinchGestureRecognizer>();
    scaleGesture->zoomSpeed = GameConst::ZOOM_SPEED;
    panGesture = std::make_unique<engine::PanGestureRecognizer>();
    panGesture->minimumTouches = 1;
    tapGesture = std::make_unique<engine::TapGestureRecognizer>();
    tapGesture->minimumTouches = 1;
    // The returned connections are stored because the lambdas capture this; RemoveGestures clears
    // them to end the subscriptions before the controller goes away.
    gestureConnections.push_back(
        scaleGesture->stateUpdated.Subscribe([this](auto& g) { OnPinch(g); }));
    gestureConnections.push_back(panGesture->stateUpdated.Subscribe([this](auto& g) { OnPan(g); }));
    gestureConnections.push_back(tapGesture->stateUpdated.Subscribe([this](auto& g) { OnTap(g); }));
    auto& host = engine::GestureHost::Current();
    host.SetShowTouches(false);
    host.AddGesture(*scaleGesture);
    host.AddGesture(*panGesture);
    host.AddGesture(*tapGesture);
}

// Uses TryCurrent because the engine may already be gone during shutdown. The recognizers stay
// owned by this controller, so the host has to let go of them before their unique_ptrs free them.
// They are null if Start was not reached.
void GameController::RemoveGestures() {
    gestureConnections.clear();
    engine::Engine* engine = engine::Engine::TryCurrent();
    engine::GestureHost* host = engine ? engine->FindSystem<engine::GestureHost>() : nullptr;
    for (engine::GestureRecognizer* g :
         {static_cast<engine::GestureRecognizer*>(scaleGesture.get()),
          static_cast<engine::GestureRecognizer*>(panGesture.get()),
          static_cast<engine::GestureRecognizer*>(tapGesture.get())}) {
        if (host && g) {
            host->RemoveGesture(*g);
        }
    }
}

bool GameController::IsPointerOverUI(engine::Vec2 screenPoint) const {
    return kit::KitGuiUtils::IsPointerOverUIObject(screenPoint);
}

// Acts once, when the tap ends, and ignores taps on UI. The first overlapping collider that
// carries a CatObject decides the result and the loop returns, so stacked cats yield at most one
// find per tap.
void GameController::OnTap(engine::GestureRecognizer& gesture) {
    if (!enableInteract || gesture.state() != engine::GestureState::Ended || !mainCamera ||
        IsPointerOverUI(gesture.focus())) {
        return;
    }
    engine::Vec3 world = mainCamera->ScreenToWorldPoint({gesture.focusX(), gesture.focusY(), 0});
    world.z = 0;
    // The count is limited by the buffer, 20 colliders, and only the entries below count belong to
    // this query; later ones may be left from an earlier tap.
    int count = engine::Physics2D::OverlapPointNonAlloc(
        world.XY(), std::span<engine::Collider2D*>(collider2Ds.data(), collider2Ds.size()));
    for (int i = 0; i < count; ++i) {
        CatObject* cat =
            collider2Ds[static_cast<std::size_t>(i)]->gameObject().GetComponent<CatObject>();
        if (!cat) {
            continue;
        }
        // A cat that cannot be activated still ends the tap here, so touching it costs no heart.
        if (!cat->CanActive()) {
            cat->ReSelect();
        } else {
            Select(*cat);
        }
        return;
    }
    // Reached when nothing was hit and also when only colliders without a CatObject were hit.
    WrongTap(world);
}

void GameController::WrongTap(engine::Vec3 worldPoint) {
    // While the error mark is fading, further wrong taps are dropped entirely: no heart lost, no
    // event, no haptic.
    if (!hasDoneCooldownError) {
        return;
    }
    bool nearlyOut = gameControllerUi && gameControllerUi->IsTimeoutThreshold();
    auto outcome = WrongTapRule::Apply(currentHeart, isLegendaryMode, nearlyOut);
    currentHeart = outcome.heart;
    // The new heart count goes into the record before OnPickError is raised, so a listener that
    // reads the record sees the same number as the controller.
    if (GameRecord* record = Record()) {
        record->Heart = currentHeart;
    }
    OnPickError.Raise(outcome.showHeartVfx);
    ShowErrorMark(worldPoint);
    HapticWrong();
    if (currentHeart <= 0) {
        engine::Log::Info("Lose Game");
        OnLoseLevel.Raise();
    }
}

// Starts the cooldown and shows the mark. Each early exit sets the flag back to true, because
// without a fade there is no completion callback to end the cooldown and wrong taps would stay
// ignored.
void GameController::ShowErrorMark(engine::Vec3 worldPoint) {
    hasDoneCooldownError = false;
    if (!errorMark || !mainCamera) {
        hasDoneCooldownError = true;
        return;
    }
    engine::Vec3 viewport = mainCamera->WorldToViewportPoint(worldPoint);
    // Equal minimum and maximum anchors pin the mark to one point given as a fraction of the view:
    // a tap in the middle of the view gives (0.5, 0.5) for both.
    errorMark->anchorMin = viewport.XY();
    errorMark->anchorMax = viewport.XY();
    errorMark->gameObject().SetActive(true);
    engine::Image* image = errorImage.Get();
    if (!image) {
        hasDoneCooldownError = true;
        return;
    }
    // Restores full opacity, since the previous fade left alpha at 0; the tween then runs from 1
    // to 0 over cooldownError seconds.
    image->color = engine::Color::White();
    engine::KillTweensOf(*image);
    // The callback runs later, so it checks a tracked reference in case the controller has been
    // destroyed meanwhile.
    engine::Ref<GameController> self(this);
    engine::TweenTo<float>([image] { return image->color.a; },
                           [image](float a) { image->color.a = a; }, 0.0f, cooldownError)
        .SetEase(engine::Ease::InCubic)
        .SetTarget(*image)
        .OnComplete([self] {
            if (self) {
                self->hasDoneCooldownError = true;
            }
        });
}

// Finding -------------------------------------------------------------------------------------

void GameController::Select(CatObject& catObject) {
    engine::Log::Info("Select cat");
    // Serves two purposes: the lookup key for allItems, and a check after OnFoundItem that no
    // listener has destroyed the cat.
    engine::Ref<CatObject> cat(catObject);
    auto it = std::find(allItems.begin(), allItems.end(), cat);
    // A cat already found is no longer in allItems, so a repeated call ends here without counting
    // it twice.
    if (it == allItems.end()) {
        return;
    }
    ReleaseHintsOf(catObject);
    catObject.Active(false);
    if (GameRecord* record = Record()) {
        record->IdsCatFound.Add(catObject.id);
    }
    // The iterator found above is still in use here, so nothing called in between may add to or
    // remove from allItems. Erasing before the event makes the reported size the number left after
    // this cat.
    allItems.erase(it);
    OnFoundItem.Raise(true, catObject, static_cast<int>(allItems.size()));
    ++currentCatFoundCount;
    if (!cat) {
        return;
    }
    // The label appears on each fifth find, on a black cat and on the last one. With 12 ordinary
    // cats that means finds 5, 10 and 12.
    if (currentCatFoundCount % 5 == 0 || catObject.IsBlackCat() ||
        currentCatFoundCount == numAllCat) {
        ShowTextLabel(catObject);
    }
    PlayEffect(vfxFindCatPool.Get(), catObject.transform().position());
    if (currentCatFoundCount >= numAllCat) {
        Win();
    }
    HapticFind();
}

// Copies the children first, because ReleaseToPool reparents them and would change the list being
// walked. Removing the circle from allHints keeps its size comparable with allItems, on which
// CheckCanHint relies.
void GameController::ReleaseHintsOf(CatObject& cat) {
    std::vector<engine::GameObject*> children;
    engine::Transform& t = cat.transform();
    for (int i = 0; i < t.childCount(); ++i) {
        children.push_back(&t.GetChild(i)->gameObject());
    }
    for (engine::GameObject* child : children) {
        auto listed = std::find(allHints.begin(), allHints.end(), child);
        if (listed != allHints.end()) {
            allHints.erase(listed);
            cat.ResetNormalClickArea();
        }
        ReleaseToPool(*child);
    }
}

void GameController::ShowTextLabel(CatObject& cat) {
    if (textHolderController) {
        textHolderController->Show(cat.GetTextPosition());
    }
}

// A level played for a look only stops input and announces the win. Otherwise progress advances
// before the event, so listeners see the new state, and the level returned by AdvanceProgress is
// handed to UnlockAndSave after they have run.
void GameController::Win() {
    if (!forProgress) {
        enableInteract = false;
        OnWinLevel.Raise();
        return;
    }
    const CollectionItemConfig* catalogue = Catalogue();
    int level = LevelWin::AdvanceProgress(*catalogue);
    enableInteract = false;
    OnWinLevel.Raise();
    LevelWin::UnlockAndSave(level, *catalogue);
}

// WrongTap writes currentHeart over the record's value, so after a refill the count has to be
// copied back here; otherwise the next wrong tap would overwrite the refill with the old count.
void GameController::UpdateRecord() {
    if (GameRecord* record = Record()) {
        currentHeart = record->Heart;
    }
}

GameRecord* GameController::Record() const {
    return forProgress ? GameRecord::Instance() : lookRecord.get();
}

void GameController::PlayEffect(VFXPoolController* pool, engine::Vec3 position) {
    if (pool) {
        pool->PlayAt(position);
    }
}

void GameController::HapticFind() {
    if (HapticManager* haptics = HapticManager::Instance()) {
        haptics->CatFindHaptic();
    }
}

void GameController::HapticWrong() {
    if (HapticManager* haptics = HapticManager::Instance()) {
        haptics->WrongHaptic();
    }
}

// Templates and pools --------------------------------------------------------------------------

const CollectionItemConfig* GameController::DefaultCatalogue() {
    // A missing or unreadable config becomes null here, which LoadLevel reports as NoConfig
    // instead of letting the exception escape.
    try {
        return kit::KitConfigManager::Get<CollectionItemConfig>();
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return nullptr;
    }
}

engine::GameObject* GameController::LoadTemplate(const std::string& path) {
    try {
        return kit::KitPool::Instantiate(path);
    } catch (const std::exception& e) {
        engine::Log::Error(e.what());
        return nullptr;
    }
}

bool GameController::InstantiateMap(const std::string& path) {
    engine::GameObject* root = mapLoader ? mapLoader(path) : LoadTemplate(path);
    if (!root) {
        loadProblem = LoadProblem::BrokenTemplate;
        engine::Log::Error("Level template could not be loaded: " + path);
        return false;
    }
    map = root;
    currentLevel = root->GetComponent<Level>();
    // Assumes failure until every check has passed. The picture is tested before the level rules
    // so that its own problem code, NoPicture, is reported.
    loadProblem = LoadProblem::BrokenTemplate;
    if (!currentLevel) {
        engine::Log::Error("Level template has no Level component: " + path);
    } else if (!currentLevel->HasMapPicture()) {
        // The loader has logged the picture's file and why it failed.
        engine::Log::Error("Level template " + path + ": its map picture could not be loaded");
        loadProblem = LoadProblem::NoPicture;
        currentLevel.Reset();
    } else if (!currentLevel->IsValid()) {
        engine::Log::Error("Level template breaks the level rules:\n" +
                           DescribeProblems(path, currentLevel->Problems()));
        currentLevel.Reset();
    }
    if (!currentLevel) {
        // A rejected template is destroyed and map cleared, so a false return leaves neither a map
        // nor a current level.
        engine::GameObject::Destroy(root);
        map.Reset();
        return false;
    }
    loadProblem = LoadProblem::None;
    return true;
}

// Hides the scene's sample circle. It is not handed out itself; TakeHintCircle copies its look
// through hintCircleRenderer.
void GameController::RegisterHintCircle() {
    if (hintCircle) {
        hintCircle->SetActive(false);
    }
}

// Reuses an idle circle or builds one, and returns it inactive as a child of the cat. The caller
// activates it, which lets Hint keep it hidden until the camera arrives.
engine::GameObject* GameController::TakeHintCircle(CatObject& cat) {
    engine::GameObject* circle = nullptr;
    // Idle references can have gone null if their objects were destroyed, so the loop discards
    // those until it finds a live one or empties the list.
    while (!idleHintCircles.empty() && !circle) {
        circle = idleHintCircles.back().Get();
        idleHintCircles.pop_back();
    }
    if (!circle) {
        circle = &engine::GameObject::Create("HintCircle", &cat.transform(), nullptr, false);
        const engine::SpriteRenderer* look = hintCircleRenderer.Get();
        auto& renderer = circle->AddComponent<engine::SpriteRenderer>();
        if (look) {
            renderer.sprite = look->sprite;
            renderer.sortingOrder = look->sortingOrder;
            circle->transform().SetLocalScale(look->transform().localScale());
        }
    }
    circle->transform().SetParent(&cat.transform(), false);
    circle->transform().SetLocalPosition({0, 0, 0});
    // Applied to reused circles too, since they may carry the colour of another mode.
    if (auto* renderer = circle->GetComponent<engine::SpriteRenderer>()) {
        // The template's colour follows the level mode, set when the level loaded.
        renderer->color = hintCircleRenderer ? hintCircleRenderer->color : hintNormalColor;
    }
    circle->SetActive(false);
    return circle;
}

// Moving the object under the controller also takes it off the cat, whose child count IsHintable
// reads.
void GameController::ReleaseToPool(engine::GameObject& object) {
    object.SetActive(false);
    object.transform().SetParent(&transform(), false);
    idleHintCircles.emplace_back(object);
}

void GameController::UnregisterPools() {
    idleHintCircles.clear();
    kit::KitPool::UnRegisterAll();
}

void GameController::PlayStickAnimation() {
    if (magicStickAnimator) {
        magicStickAnimator->Play("Anim_Stick");
    }
}

} // namespace game
