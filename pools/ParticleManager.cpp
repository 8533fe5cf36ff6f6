/*
 * Connects the particle pool's lists to the hub: requests are served at once, returns after a
 * delay.
 */
#include "pools/ParticleManager.h"

#include "core/ActionManager.h"
#include "core/Run.h"

namespace ks {

void ParticleManager::Awake() {
    // Comes before the hub connections, since HandOut fails for a kind whose records do not exist
    // yet.
    Shelves().Fill();
    ActionManager::GetParticle.Add(*this, &ParticleManager::GetParticle);
    ActionManager::ReturnParticleToPool.Add(*this, &ParticleManager::ReturnPool);
}

GameObject* ParticleManager::GetParticle(ParticleType type, Vector3 position, Transform* parent) {
    return Shelves().HandOut(type, position, parent);
}

void ParticleManager::ReturnPool(GameObject* object, ParticleType type, float delay) {
    if (!object) return;
    Run::After(delay, [pool = Ref<ParticleManager>(this), effect = Ref<GameObject>(object), type] {
        ParticleManager* self = pool.Get();
        GameObject* target = effect.Get();
        if (self && target) self->Shelves().TakeBack(*target, type);
    });
}

PoolShelves<ParticleType> ParticleManager::Shelves() {
    // onPools and actives have the same type, so swapping them would compile and mix idle effects
    // with used ones.
    return PoolShelves<ParticleType>(pooledParticles, onPools, actives, transform(), "ParticleManager");
}

}  // namespace ks
