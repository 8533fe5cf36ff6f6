#pragma once
// TweenSystem: drives the tweens of the active scene from the engine's frame.
//   ks::TweenSystem tweenSystem;
//   engine.AddSystem(&tweenSystem);   // and engine.RemoveSystem(&tweenSystem) before it dies
// Physics-stepped tweens advance in every physics step by the fixed step (frame step 3, before the
// simulation); frame-stepped tweens once per frame by the scaled frame time (step 7, after routines).
// A scene that never made a tween has no tween manager, and the system does nothing for it.

#include "engine/runtime/Engine.h"

namespace ks {

class TweenSystem final : public EngineSystem {
public:
    // Steps the scene's physics-stepped tweens by the fixed step.
    void OnPhysicsTweens(Scene& scene, float step) override;
    // Steps the scene's frame-stepped tweens by the frame's delta time.
    void OnFrameTweens(Scene& scene, float dt) override;
};

}  // namespace ks
