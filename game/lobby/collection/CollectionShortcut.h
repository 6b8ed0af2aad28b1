#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

// Until the lobby has its collection button, the key KEY in the lobby opens the collection
// screen (made here when the lobby has none), so scripts and testers can reach it.
class CollectionShortcut : public engine::Component {
public:
    static constexpr char KEY = 'o';

    // Adds the shortcut (and a hidden panel, if the scene has none) to the scene being built.
    static void Attach();

protected:
    void Start() override;
    bool WantsUpdate() const override { return false; }

private:
    engine::Connection keyConnection;
};

} // namespace game
