/*
 * Gives a weapon item its model, its gun type and its merge rule. Two weapons merge only when
 * their gunModelType is the same and HasModel finds the next one; gunType plays no part in that.
 */
#include "merge/MergeableWeapon.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ks {

void MergeableWeapon::Initialize(ks::GunModelType model, OutFitModelType outFitModel) {
    mergableLevel = static_cast<int>(model);
    Mergable::Initialize(model, outFitModel);
    gunModelType = model;
    // Set back first, so that a reused item does not keep its former gun's type when there is no
    // registry to ask.
    gunType = ks::GunType::Pistol;
    gun.Reset();
    if (const PrefabManager* registry = Registry())
        gun.Reset(registry->GetMergableGunModel(gunModelType, gunType, &transform()));
}

void MergeableWeapon::ReturnPool() {
    if (GameObject* model = gun.Get()) scene().Destroy(*model);
    gun.Reset();
    Mergable::ReturnPool();
}

bool MergeableWeapon::HasModel(const PrefabManager& registry, ks::GunModelType model) {
    for (const MergableGunModel& entry : registry.mergableGunModels)
        if (entry.gunModelType == model) return entry.gunPrefab.Get() != nullptr;
    return false;
}

bool MergeableWeapon::CheckMerge(const Mergable& mergable) const {
    const auto* other = dynamic_cast<const MergeableWeapon*>(&mergable);
    if (mergableType != ks::MergableType::Weapon || !other || other->gunModelType != gunModelType)
        return false;
    // The top: no model for the next level, so the two stay apart.
    const int next = static_cast<int>(gunModelType) + 1;
    const PrefabManager* registry = prefabManager.Get();
    // The range is tested first: the last model gives next equal to the count, which must not be
    // cast and looked up.
    return next < EnumCount<ks::GunModelType>() && registry &&
           HasModel(*registry, static_cast<ks::GunModelType>(next));
}

}  // namespace ks
