#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

namespace engine {
class Transform;
} // namespace engine

namespace game {} // namespace game

namespace kit {
class KitButton;
} // namespace kit

namespace game {

// Asks before deleting all data. Yes erases every stored value in one transaction and quits;
// the next start is a first run. Layout "UI/DeleteConfirmPopup". Nothing is written back after the
// erase, so the store is either untouched or empty, never half.
class DeleteConfirmPopup : public BasePopup {
public:
    static constexpr const char* LAYOUT = "UI/DeleteConfirmPopup";

    engine::Ref<kit::KitButton> btn_yes, btn_no;

    static DeleteConfirmPopup* Create(engine::Transform* parent = nullptr);
    // Erases the store and asks the app to quit.
    void DeleteAllData();

protected:
    void OnCreate() override;

private:
    engine::Connection yesConnection, noConnection;
};

} // namespace game
