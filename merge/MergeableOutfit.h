#pragma once
// MergeableOutfit: an outfit item; its level is its OutFitModelType, the index of the outfit the player
// and the preview wear.
// Design notes: as MergeableWeapon, with the registry's outfit model as the child shown on the item.

#include "merge/Mergable.h"

namespace ks {

class GameObject;

class MergeableOutfit final : public Mergable {
public:
    // The model, equal to the level.
    OutFitModelType outFitModelType = OutFitModelType::Level1;
    // The model instance shown on the item.
    Ref<GameObject> outFit;

    OutFitModelType OutfitModelType() const { return outFitModelType; }

    void Initialize(GunModelType gunModelType, OutFitModelType outfitModelType) override;
    int GetLevel() const override { return static_cast<int>(outFitModelType); }
    void ReturnPool() override;

    // True when the registry has a loadable outfit model of this type.
    static bool HasModel(const PrefabManager& registry, OutFitModelType model);

protected:
    bool CheckMerge(const Mergable& mergable) const override;
};

}  // namespace ks
