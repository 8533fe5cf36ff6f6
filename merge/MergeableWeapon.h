#pragma once
// MergeableWeapon: a weapon item; its level is its GunModelType, and the gun type the player will use
// comes from the registry's mergeable gun model entry for that model.
// Design notes:
// - The model is a child of the item, made by the registry at initialization and destroyed when the item
//   goes back to the pool. A model that cannot be made is an error of the registry; the item then stands
//   without a model, keeping its level and the Pistol gun type.

#include "merge/Mergable.h"

namespace ks {

class GameObject;

class MergeableWeapon final : public Mergable {
public:
    // The gun type the registry reports for the model.
    ks::GunType gunType = ks::GunType::Pistol;
    // The model, equal to the level.
    ks::GunModelType gunModelType = ks::GunModelType::Pistol1;
    // The model instance shown on the item.
    Ref<GameObject> gun;

    ks::GunModelType GunModelType() const { return gunModelType; }
    ks::GunType GunType() const { return gunType; }

    void Initialize(ks::GunModelType gunModelType, OutFitModelType outFitModel) override;
    int GetLevel() const override { return static_cast<int>(gunModelType); }
    void ReturnPool() override;

    // True when the registry has a loadable mergeable gun model for this model.
    static bool HasModel(const PrefabManager& registry, ks::GunModelType model);

protected:
    bool CheckMerge(const Mergable& mergable) const override;
};

}  // namespace ks
