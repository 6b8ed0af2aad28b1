#pragma once

namespace engine {

// A per-frame service of the engine (input and gestures, routines, tweens, audio...). The engine
// runs each phase over its systems in ascending Order(). Phases of one frame:
//   PreUpdate (input) -> component Start and Update -> Update (routines, tweens) ->
//   component LateUpdate -> LateUpdate -> EndOfFrame -> destroys and scene loads are flushed.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual int Order() const { return 0; }
    virtual void PreUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void EndOfFrame() {}
};

} // namespace engine
