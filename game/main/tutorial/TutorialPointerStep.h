#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Tracked.h"
#include "engine/routine/Routine.h"

namespace engine {
class Button;
class RectTransform;
} // namespace engine

namespace game {

class CatObject;
class GameController;

// A guided step that points at one hidden cat: after the frame ends it looks the cat up by id
// among the cats not yet found (the last match wins) and moves a pointer over the cat's screen
// point; the pointer shows three frames later, once the camera has settled. A level without
// that cat logs an error and points at the world origin; closing then selects nothing.
class TutorialPointerStep : public engine::Component {
public:
    // Closes the step.
    engine::Ref<engine::Button> button;
    engine::Event<TutorialPointerStep> OnClosed;

    // The cat pointed at; empty until placed, or when the level has no such cat.
    CatObject* GetCatObject() const { return catObject.Get(); }
    bool IsShowing() const;
    virtual void Hide() = 0;

protected:
    void Awake() override;
    // Binds the step's own references; `button` is bound before.
    virtual void Bind() = 0;
    engine::Routine PlacePointer(engine::Ref<GameController> owner, int id,
                                 engine::Ref<engine::RectTransform> pointer);
    void RaiseClosed() { OnClosed.Raise(); }

    engine::Ref<CatObject> catObject;

private:
    void MoveOver(engine::RectTransform& pointer, const GameController& owner) const;

    engine::Connection buttonConnection;
};

} // namespace game
