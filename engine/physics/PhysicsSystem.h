#pragma once
// PhysicsSystem: drives the active scene's PhysicsWorld from the engine loop. The program adds one with
// engine.AddSystem and removes it before it dies. A scene without any physics component has no world and
// costs nothing here.

#include "engine/runtime/Engine.h"

namespace ks {

class PhysicsSystem final : public EngineSystem {
public:
    // One fixed step of the scene's world: follow, simulate, write back, triggers.
    void OnPhysicsStep(Scene& scene, float step) override;
    // Silences trigger callbacks while the scene's objects are torn down.
    void OnSceneUnloading(Scene& scene) override;
};

}  // namespace ks
