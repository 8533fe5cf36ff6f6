/*
 * Gives an outfit item its model and its merge rule. Initialize lets the base fetch the registry
 * before asking it for the model, and ReturnPool destroys that model before the item goes back, so
 * a reused item does not carry two.
 */
#include "merge/MergeableOutfit.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace ks {

void MergeableOutfit::Initialize(GunModelType gunModelType, OutFitModelType outfitModelType) {
    mergableLevel = static_cast<int>(gunModelType);
    Mergable::Initialize(gunModelType, outfitModelType);
    outFitModelType = outfitModelType;
    outFit.Reset();
    if (const PrefabManager* registry = Registry())
        outFit.Reset(registry->GetOutfitModel(outFitModelType, &transform()));
}

void MergeableOutfit::ReturnPool() {
    if (GameObject* model = outFit.Get()) scene().Destroy(*model);
    outFit.Reset();
    Mergable::ReturnPool();
}

bool MergeableOutfit::HasModel(const PrefabManager& registry, OutFitModelType model) {
    // The first entry of the type decides; a later duplicate is not looked at.
    for (const OutfitModel& entry : registry.outfitModels)
        if (entry.type == model) return entry.modelPrefab.Get() != nullptr;
    return false;
}

bool MergeableOutfit::CheckMerge(const Mergable& mergable) const {
    const auto* other = dynamic_cast<const MergeableOutfit*>(&mergable);
    if (mergableType != ks::MergableType::Outfit || !other || other->outFitModelType != outFitModelType)
        return false;
    // The top: no model for the next level, so the two stay apart.
    const int next = static_cast<int>(outFitModelType) + 1;
    // Read directly rather than through Registry(), so a merge query without a registry is refused
    // without logging an error.
    const PrefabManager* registry = prefabManager.Get();
    return next < EnumCount<OutFitModelType>() && registry &&
           HasModel(*registry, static_cast<OutFitModelType>(next));
}

}  // namespace ks
