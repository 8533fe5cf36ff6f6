#pragma once
// Mergable: an item of the merge screen (a weapon or an outfit) whose level is its model.
// Design notes:
// - Initialize(level) takes the template registry from ZelmManagers, shows the level's model as a child
//   (in the derived kinds) and pops the item in: its scale jumps to zero and comes back to the local scale
//   it had, over 0.25 s with an overshooting ease. A pop still running is finished first, so an item
//   handed out again mid-pop keeps its full size instead of shrinking for good.
// - CheckCanMerge asks the kind whether two items merge. Both kinds refuse at the top: two items merge
//   only when the registry has a model for the next level, since the merge would otherwise destroy both
//   items and create one that cannot be shown.
// - ReturnPool destroys the model (in the kinds) and gives the item back to the pool on the next frame.
// - The registry is held as an asset reference: assets outlive scenes, and a cleared cache resolves anew.

#include "core/EnumController.h"
#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "pools/PrefabManager.h"

namespace ks {

class Mergable : public Component {
public:
    // The level given at initialization; the slot saves it.
    int mergableLevel = 0;
    // Weapon or Outfit, authored on the item's template.
    ks::MergableType mergableType = ks::MergableType::Weapon;
    // The template registry, taken at initialization.
    AssetRef<PrefabManager> prefabManager;

    ks::MergableType MergableType() const { return mergableType; }
    int MergableLevel() const { return mergableLevel; }

    // Prepares the item for a level; callers pass the level in both arguments.
    virtual void Initialize(GunModelType gunModelType, OutFitModelType outFitModel);
    // True when this item and the other merge into one of the next level.
    bool CheckCanMerge(const Mergable& mergable) const { return CheckMerge(mergable); }
    // The item's level (0 for the base).
    virtual int GetLevel() const { return 0; }
    // Sends the item back to the object pool (next frame).
    virtual void ReturnPool();

    // Seconds of the pop-in.
    static constexpr float kPopDuration = 0.25f;

protected:
    // The kind's merge rule; the base merges nothing.
    virtual bool CheckMerge(const Mergable& /*mergable*/) const { return false; }
    // The registry, or null after an error naming this item.
    const PrefabManager* Registry() const;
};

}  // namespace ks
