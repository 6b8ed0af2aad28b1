/*
 * Runs the claim popup for hint pieces and whole hints, and refreshes the caller's display on the
 * next frame. Pieces are turned into hints when their popup closes, and any hints gained are then
 * shown in a second popup.
 */
#include "game/lobby/claim/ClaimFlows.h"

#include "engine/core/Component.h"
#include "engine/core/Tracked.h"
#include "engine/ui/Text.h"
#include "game/data/GameData.h"
#include "game/lobby/claim/ClaimItemPopup.h"
#include "game/lobby/missions/DailyMissionRules.h"
#include "kit/utils/WaitNextFrame.h"

namespace game {

void ClaimFlows::ShowPieces(engine::Component& owner, int pieces, std::function<void()> refresh) {
    ClaimItemPopup* popup = ClaimItemPopup::Instance();
    if (!popup) {
        // With no popup there is no closing to wait for, so pieces are converted at once.
        if (GameData* data = GameData::Instance()) {
            DailyMissionRules::ConvertPieces(*data);
        }
        refresh();
        return;
    }
    popup->SetEnableButtonClaim(false);
    popup->ShowPieceHint(pieces);
    kit::WaitNextFrame(owner, refresh);
    // The owner may be destroyed before the popup closes, so the callbacks hold a tracked
    // reference and test it.
    engine::Ref<engine::Component> self(&owner);
    popup->ListenCloseInSession([self, refresh] {
        GameData* data = GameData::Instance();
        int hints = data ? DailyMissionRules::ConvertPieces(*data) : 0;
        if (hints > 0) {
            GameData::Save();
        }
        if (hints > 0 && self) {
            // Waiting a frame lets the closing finish before the same popup is shown again.
            kit::WaitNextFrame(*self, [self, hints, refresh] {
                if (self) {
                    ShowHints(*self, hints, refresh);
                }
            });
        }
    });
}

void ClaimFlows::ShowHints(engine::Component& owner, int hints, std::function<void()> refresh) {
    if (ClaimItemPopup* popup = ClaimItemPopup::Instance()) {
        popup->SetEnableButtonClaim(true);
        popup->ShowHint(hints);
    }
    kit::WaitNextFrame(owner, refresh);
}

void ClaimFlows::ShowStock(engine::Text* hint, engine::Text* pieces) {
    GameData* data = GameData::Instance();
    if (!data) {
        return;
    }
    if (hint) {
        hint->text = std::to_string(data->Hint());
    }
    if (pieces) {
        // With 3 pieces held and 5 needed per hint, this reads "3/5".
        pieces->text = std::to_string(data->PieceHint()) + "/" +
                       std::to_string(DailyMissionRules::PIECES_PER_HINT);
    }
}

} // namespace game
