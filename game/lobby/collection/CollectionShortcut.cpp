/*
 * Opens the collection panel from a key press, looking the panel up by type on every use instead
 * of keeping a pointer to it.
 */
#include "game/lobby/collection/CollectionShortcut.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "game/lobby/collection/CollectionPanel.h"

namespace game {
namespace {

CollectionPanel* FindPanel() {
    // A hidden panel has to be found as well, because the key handler calls Show only on an
    // inactive one.
    return engine::Engine::Current().Scenes().FindFirstObjectOfType<CollectionPanel>(true);
}

} // namespace

void CollectionShortcut::Attach() {
    engine::GameObject::Create("CollectionShortcut").AddComponent<CollectionShortcut>();
}

void CollectionShortcut::Start() {
    if (!FindPanel()) {
        CollectionPanel::Create();
    }
    keyConnection = engine::AppEvents::Current().onKey.Subscribe([](char key) {
        CollectionPanel* panel = key == KEY ? FindPanel() : nullptr;
        if (panel && !panel->gameObject().activeSelf()) {
            panel->Show();
        }
    });
}

} // namespace game
