#pragma once

#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "game/popups/BasePopup.h"

namespace engine {
class Transform;
} // namespace engine

namespace game {

class TapButton;

// Asks before deleting all data. Yes erases every stored value in one transaction and quits;
// the next start is a first run. Nothing is written back after the erase, so the store is
// either untouched or empty, never half.
class DeleteConfirmPopup : public BasePopup {
public:
    engine::Ref<TapButton> btn_yes, btn_no;

    static DeleteConfirmPopup& Create(engine::Transform& canvas);
    // Erases the store and asks the app to quit.
    void DeleteAllData();

protected:
    void OnCreate() override;

private:
    engine::Connection yesConnection, noConnection;
};

} // namespace game
