#include "game/popups/DeleteConfirmPopup.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/device/AppEvents.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "game/entry/GameEntry.h"
#include "game/popups/PopupFrame.h"
#include "game/popups/TapButton.h"
#include "game/popups/UiParts.h"

namespace game {

DeleteConfirmPopup& DeleteConfirmPopup::Create(engine::Transform& canvas) {
    PopupFrame frame = PopupFrame::Make("DeleteConfirmPopup", canvas, {840, 700}, "Delete data");
    auto& popup = frame.root->AddComponent<DeleteConfirmPopup>();
    frame.Bind(popup);
    engine::Transform& panel = frame.container->transform();
    auto& question = ui::Centered("txt_question", panel, {700, 300}, {0, 40});
    ui::AddText(question,
                "Delete all your progress, cats and settings?\nThe game will close and start "
                "over.",
                40, {0.45f, 0.25f, 0.12f, 1});
    popup.btn_no =
        &MakeButton(panel, "btn_no", "Sprites/UI/button_green", {320, 125}, {-175, -220}, "Keep");
    popup.btn_yes =
        &MakeButton(panel, "btn_yes", "Sprites/UI/button", {320, 125}, {175, -220}, "Delete");
    return popup;
}

void DeleteConfirmPopup::OnCreate() {
    BasePopup::OnCreate();
    if (btn_no) {
        noConnection = btn_no->onClick.Subscribe([this] { Hide(); });
    }
    if (btn_yes) {
        yesConnection = btn_yes->onClick.Subscribe([this] { DeleteAllData(); });
    }
}

void DeleteConfirmPopup::DeleteAllData() {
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
