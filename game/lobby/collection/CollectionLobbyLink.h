#pragma once

namespace game {

// Connects the lobby's collection button to the collection screen: the first opening makes the
// panel in the lobby scene, and closing it shows the lobby's main group again.
class CollectionLobbyLink {
public:
    static void Install();
};

} // namespace game
