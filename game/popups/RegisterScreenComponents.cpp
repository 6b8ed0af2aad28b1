/*
 * Fills the component registry with the names under which layouts ask for the game's screen
 * controllers. Plain entries pair a string with a type, while two entries supply a factory that
 * also reads settings from the layout's JSON. The collection screens add their own entries through
 * a separate function called from here, so one call covers both groups. It has to run before a
 * layout that uses these names is instantiated.
 */
#include "game/popups/RegisterScreenComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "game/common/CatIconContainer.h"
#include "game/effects/AnimationEventPlayVfx.h"
#include "game/entry/LatePicture.h"
#include "game/entry/LoadingScreen.h"
#include "game/lobby/LobbyControllerUI.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/claim/ClaimRewardPopup.h"
#include "game/lobby/claim/IconClaim.h"
#include "game/lobby/claim/IconNotify.h"
#include "game/lobby/collection/RegisterCollectionComponents.h"
#include "game/lobby/missions/DailyItemView.h"
#include "game/lobby/missions/DailyPopup.h"
#include "game/lobby/spin/SpinPopup.h"
#include "game/main/GameControllerUI.h"
#include "game/main/hud/BoosterTimeButton.h"
#include "game/main/hud/CountdownContainer.h"
#include "game/main/hud/HintButton.h"
#include "game/main/hud/MagicStickButton.h"
#include "game/main/lose/LosePopup.h"
#include "game/main/lose/LosePopupTimer.h"
#include "game/main/tutorial/GameplayTutorials.h"
#include "game/main/tutorial/Tutorial01Controller.h"
#include "game/main/tutorial/Tutorial02Controller.h"
#include "game/main/tutorial/Tutorial03Controller.h"
#include "game/main/tutorial/Tutorial04Controller.h"
#include "game/popups/CoverPicture.h"
#include "game/popups/DeleteConfirmPopup.h"
#include "game/popups/RatePopup.h"
#include "game/popups/SettingPopup.h"
#include "game/popups/TutorialFocus.h"
#include "game/transition/CanvasTransition.h"

namespace game {

void RegisterScreenComponents() {
    using engine::ComponentRegistry;
    // The string is what layouts refer to, so changing it means changing those layouts as well,
    // whereas the C++ class can be renamed freely while the string stays.
    ComponentRegistry::Register<SettingPopup>("SettingPopup");
    ComponentRegistry::Register<DeleteConfirmPopup>("DeleteConfirmPopup");
    ComponentRegistry::Register<RatePopup>("RatePopup");
    ComponentRegistry::Register<TutorialFocus>("TutorialFocus");
    ComponentRegistry::Register<ClaimItemPopup>("ClaimItemPopup");
    ComponentRegistry::Register<ClaimRewardPopup>("ClaimRewardPopup");
    ComponentRegistry::Register<IconNotify>("IconNotify");
    ComponentRegistry::Register<IconClaim>("IconClaim");
    ComponentRegistry::Register<LoadingScreen>("LoadingScreen");
    ComponentRegistry::Register<LobbyControllerUI>("LobbyControllerUI");
    ComponentRegistry::Register<CatIconContainer>("CatIconContainer");
    ComponentRegistry::Register<CanvasTransition>("CanvasTransition");
    // A factory is used because this component takes a setting: {"contain": true} turns it on and
    // a missing key gives false. A value of the wrong type makes the JSON library throw.
    ComponentRegistry::Register("CoverPicture", [](engine::GameObject& o, const nlohmann::json& p) {
        auto& picture = o.AddComponent<CoverPicture>();
        picture.contain = p.value("contain", false);
        // The cast fixes the lambda's return type as the base pointer, which would otherwise be
        // deduced as the concrete class.
        return static_cast<engine::Component*>(&picture);
    });
    ComponentRegistry::Register<DailyPopup>("DailyPopup");
    ComponentRegistry::Register<DailyItemView>("DailyItemView");
    ComponentRegistry::Register<SpinPopup>("SpinPopup");
    ComponentRegistry::Register<GameControllerUI>("GameControllerUI");
    // ToolButton has no include of its own name above; its declaration arrives through another
    // header, so trimming the includes can break this line.
    ComponentRegistry::Register<ToolButton>("ToolButton");
    ComponentRegistry::Register<HintButton>("HintButton");
    ComponentRegistry::Register<MagicStickButton>("MagicStickButton");
    ComponentRegistry::Register<BoosterTimeButton>("BoosterTimeButton");
    ComponentRegistry::Register<CountdownContainer>("CountdownContainer");
    ComponentRegistry::Register<AnimationEventPlayVfx>("AnimationEventPlayVfx");
    ComponentRegistry::Register<LosePopup>("LosePopup");
    ComponentRegistry::Register<LosePopupTimer>("LosePopupTimer");
    ComponentRegistry::Register<GameplayTutorials>("GameplayTutorials");
    ComponentRegistry::Register<Tutorial01Controller>("Tutorial01Controller");
    ComponentRegistry::Register<Tutorial02Controller>("Tutorial02Controller");
    ComponentRegistry::Register<Tutorial03Controller>("Tutorial03Controller");
    ComponentRegistry::Register<Tutorial04Controller>("Tutorial04Controller");
    RegisterCollectionComponents();
    ComponentRegistry::Register("LatePicture", [](engine::GameObject& o, const nlohmann::json& p) {
        auto& picture = o.AddComponent<LatePicture>();
        // Unlike an optional setting, the path is required: at() throws when the key is absent, so
        // a layout entry without it fails at load and does not leave an empty picture unnoticed.
        picture.path = p.at("path").get<std::string>();
        return static_cast<engine::Component*>(&picture);
    });
}

} // namespace game
