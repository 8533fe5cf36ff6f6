#pragma once
// ParticleManager: the pool of particle effects, by ParticleType (Confetti). Nothing in the game asks
// for an effect yet; the pool fills itself and answers the hub all the same.
// Design notes:
// - The object pool's protocol (PoolShelves) with two differences: a request without a parent puts the
//   effect at the scene root (there is no group object), and a return waits its delay through Run::After
//   before the effect goes idle, staying active and in place until then (a delay of 0: the next frame).
// - It answers the hub query GetParticle and handles the hub event ReturnParticleToPool.
// - A pending return holds weak handles to the pool and the effect; if either is gone when the delay is
//   over, nothing happens. Pending returns die with the scene (they run on ZelmManagers).

#include <vector>

#include "core/EnumController.h"
#include "core/MonoSingleton.h"
#include "engine/math/Vector3.h"
#include "pools/PoolRecords.h"
#include "pools/PoolShelves.h"

namespace ks {

class ParticleManager final : public MonoSingleton<ParticleManager> {
public:
    // Per kind, the effects handed out and not yet returned.
    std::vector<UsingParticles> actives;
    // Per kind, the idle effects.
    std::vector<UsingParticles> onPools;
    // The kinds this pool serves, in authored order.
    std::vector<PooledParticles> pooledParticles;

    // Creates the start-up effects, then installs GetParticle and ReturnPool on the hub.
    void Awake() override;

    // An effect of the kind at position under parent (null: the scene root); none on error.
    GameObject* GetParticle(ParticleType type, Vector3 position, Transform* parent);
    // Takes the effect back after delay seconds of game time (a null object is ignored).
    void ReturnPool(GameObject* object, ParticleType type, float delay);

private:
    PoolShelves<ParticleType> Shelves();
};

}  // namespace ks
