/*
 * Runs the part of an item's life that both kinds share: the pop-in when it is handed out, the
 * choice of pool when it goes back, and the lookup of the registry. The derived Initialize calls
 * the base one first, so that prefabManager is set before Registry() is asked for it.
 */
#include "merge/Mergable.h"

#include <string>

#include "core/SceneObjectExtension.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"
#include "levels/ZelmManagers.h"

namespace ks {

namespace {

// Built from the instance ID, so completing one item's pop leaves the pops of the others running.
TweenId PopId(const GameObject& item) {
    return TweenId(std::to_string(item.GetInstanceID()) + "Pop");
}

}  // namespace

void Mergable::Initialize(GunModelType /*gunModelType*/, OutFitModelType /*outFitModel*/) {
    prefabManager = ZelmManagers::Instance().prefabManger;
    const TweenId pop = PopId(gameObject());
    Tween::Complete(pop, CompleteCallbacks::None);
    Transform& t = transform();
    const Vector3 scale = t.LocalScale();
    Tween::Scale(t, scale, kPopDuration).From(Vector3::Zero()).SetEase(Ease::OutBack).SetId(pop);
}

void Mergable::ReturnPool() {
    const PoolType kind =
        mergableType == ks::MergableType::Outfit ? PoolType::MergableOutfit : PoolType::MergableWeapon;
    SceneObjectExtension::ReturnPool(gameObject(), kind, 0.f);
}

const PrefabManager* Mergable::Registry() const {
    const PrefabManager* registry = prefabManager.Get();
    if (!registry)
        Log::Error("Mergable \"" + transform().Path() +
                   "\" has no template registry (ZelmManagers.prefabManger is unset or does not load)");
    return registry;
}

}  // namespace ks
