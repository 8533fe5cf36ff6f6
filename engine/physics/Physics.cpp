/*
 * Routes static physics calls to a PhysicsWorld. Queries and SyncTransforms look up the active
 * scene's world on each call and do nothing useful without one, while the ignore functions take
 * the world from the colliders' own scene.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/Engine.h"

namespace ks::Physics {

PhysicsWorld* ActiveWorld() {
    Engine* engine = Engine::CurrentOrNull();
    Scene* scene = engine ? engine->ActiveScene() : nullptr;
    return scene ? scene->FindService<PhysicsWorld>() : nullptr;
}

bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
             int layerMask) {
    // The ray's constructor normalises the direction.
    return Raycast(Ray(origin, direction), hit, maxDistance, layerMask);
}

// On false, hit is not a usable result: without a world it is left as the caller passed it.
bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    PhysicsWorld* world = ActiveWorld();
    return world && world->Raycast(ray, hit, maxDistance, layerMask);
}

// Searches without a distance limit and turns a miss into nullopt, so callers never see an
// unfilled hit.
std::optional<RaycastHit> Pick(const Ray& ray, int layerMask) {
    RaycastHit hit;
    if (!Raycast(ray, hit, kInfinity, layerMask)) return std::nullopt;
    return hit;
}

std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, int layerMask) {
    std::vector<Collider*> results;
    OverlapSphereNonAlloc(center, radius, results, layerMask);
    return results;
}

int OverlapSphereNonAlloc(const Vector3& center, float radius, std::vector<Collider*>& results,
                          int layerMask) {
    PhysicsWorld* world = ActiveWorld();
    // The list is cleared here too, so results from an earlier call can't pass for current ones.
    if (!world) {
        results.clear();
        return 0;
    }
    return world->OverlapSphere(center, radius, results, layerMask);
}

// Colliders of different scenes live in different worlds and can't meet, so such a pair is
// silently skipped.
void IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    // The colliders' own scene, so it works before their scene is the active one.
    if (&a.scene() != &b.scene()) return;
    a.scene().Service<PhysicsWorld>().IgnoreCollision(a, b, ignore);
}

bool GetIgnoreCollision(const Collider& a, const Collider& b) {
    const PhysicsWorld* world = a.scene().FindService<PhysicsWorld>();
    return world && world->IsIgnoringCollision(a, b);
}

void SyncTransforms() {
    if (PhysicsWorld* world = ActiveWorld()) world->SyncTransforms();
}

// Without a world this reports the same value a new world starts with.
Vector3 Gravity() {
    const PhysicsWorld* world = ActiveWorld();
    return world ? world->Gravity() : Vector3(0.0f, -9.81f, 0.0f);
}

// Uses Service, not FindService, so a scene gets its gravity even when FindService would find no
// world yet. Without an active scene the call is dropped.
void SetGravity(const Vector3& gravity) {
    Engine* engine = Engine::CurrentOrNull();
    if (Scene* scene = engine ? engine->ActiveScene() : nullptr)
        scene->Service<PhysicsWorld>().SetGravity(gravity);
}

}  // namespace ks::Physics
