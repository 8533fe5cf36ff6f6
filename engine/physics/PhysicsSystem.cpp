/*
 * Forwards the engine's fixed step and scene unloading to the scene's physics world, doing nothing
 * when the scene has none.
 */
#include "engine/physics/PhysicsSystem.h"

#include "engine/physics/PhysicsWorld.h"

namespace ks {

void PhysicsSystem::OnPhysicsStep(Scene& scene, float step) {
    if (PhysicsWorld* world = scene.FindService<PhysicsWorld>()) world->Step(step);
}

void PhysicsSystem::OnSceneUnloading(Scene& scene) {
    if (PhysicsWorld* world = scene.FindService<PhysicsWorld>()) world->SetCallbacksEnabled(false);
}

}  // namespace ks
