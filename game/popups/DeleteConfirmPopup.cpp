/*
 * Wires a two-button prompt: "no" only hides it, while "yes" runs the erase, then hides the prompt
 * and asks the app to quit whether or not the store could be written.
 */
#include "game/popups/DeleteConfirmPopup.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/store/Prefs.h"
#include "engine/ui/LayoutBinder.h"
#include "game/entry/GameEntry.h"
#include "kit/gui/KitButton.h"

namespace game {

DeleteConfirmPopup* DeleteConfirmPopup::Create(engine::Transform* parent) {
    return BasePopup::Create<DeleteConfirmPopup>(LAYOUT, parent);
}

void DeleteConfirmPopup::OnCreate() {
    BasePopup::OnCreate();
    engine::LayoutBinder bind(gameObject());
    // The handler is attached only after a successful bind, so a layout without this button is
    // never dereferenced.
    if (bind.Bind(btn_no, "btn_no")) {
        noConnection = btn_no->OnClicked.Subscribe([this] { Hide(); });
    }
    if (bind.Bind(btn_yes, "btn_yes")) {
        yesConnection = btn_yes->OnClicked.Subscribe([this] { DeleteAllData(); });
    }
}

void DeleteConfirmPopup::DeleteAllData() {
    // Comes before the erase and the quit, so that leaving the game does not write its records
    // back into the emptied store.
    if (GameEntry* entry = GameEntry::Instance()) {
        entry->ForgetRecordsOnExit();
    }
    engine::Prefs::DeleteAll();
    if (engine::Prefs::Flush()) {
        engine::Log::Info("delete data: every stored value erased");
    } else {
        // The erase stays pending as one change; the app's last flush tries it once more.
        engine::Log::Error("delete data: the store could not be erased now");
    }
    Hide();
    engine::AppEvents::Current().RequestQuit();
}

} // namespace game
