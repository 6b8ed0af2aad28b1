/*
 * Gives the lobby a function that opens the collection screen. Open reuses a panel already in the
 * scene, inactive ones included, and makes one only if there is none; it subscribes to OnClosed
 * just at that point, so repeated openings do not add more handlers.
 */
#include "game/lobby/collection/CollectionLobbyLink.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/lobby/LobbyControllerUI.h"
#include "game/lobby/collection/CollectionPanel.h"

namespace game {
namespace {

void ShowLobby(const engine::Ref<LobbyControllerUI>& lobby) {
    if (lobby && lobby->container) {
        lobby->container->SetActive(true);
    }
}

void Open(LobbyControllerUI& lobby) {
    // A tracked reference, because the handler may run after the lobby is gone; ShowLobby checks
    // it.
    engine::Ref<LobbyControllerUI> home(&lobby);
    auto* panel = engine::Engine::Current().Scenes().FindFirstObjectOfType<CollectionPanel>(true);
    if (!panel) {
        panel = CollectionPanel::Create();
        if (!panel) {
            ShowLobby(home); // the layout is missing (logged): the lobby stays usable
            return;
        }
        panel->lobbyConnection = panel->OnClosed.Subscribe([home] { ShowLobby(home); });
    }
    panel->Show();
}

} // namespace

void CollectionLobbyLink::Install() {
    LobbyControllerUI::openCollection = Open;
}

} // namespace game
