#pragma once

#include <functional>

namespace engine {
class Component;
class Text;
} // namespace engine

namespace game {

// The claim popup's showings that the missions and the lucky wheel share. The stock has been
// credited before these run; `refresh` redraws the caller's stock texts a frame after the popup
// opens. The deferred steps belong to `owner` and never run once it is gone.
struct ClaimFlows {
    // Hint pieces, without a claim button; when the popup closes, whole sets of five become
    // hints (saved at once) and the hint popup follows a frame later.
    static void ShowPieces(engine::Component& owner, int pieces, std::function<void()> refresh);
    // Hints, with the claim button.
    static void ShowHints(engine::Component& owner, int hints, std::function<void()> refresh);
    // The player's hints and hint pieces ("n/5"), as the missions and the wheel show them.
    static void ShowStock(engine::Text* hint, engine::Text* pieces);
};

} // namespace game
