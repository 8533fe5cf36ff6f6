/*
 * Extends the plain slot in two ways: an item seated here is shown on the character preview
 * through the merge manager, and the start of a level announces what the slot holds. The slot's
 * own kind decides whether the outfit or the gun is handled.
 */
#include "merge/EquipSlot.h"

#include <string>

#include "core/ActionManager.h"
#include "merge/MergeManager.h"
#include "merge/MergeableOutfit.h"
#include "merge/MergeableWeapon.h"

namespace ks {

void EquipSlot::Awake() {
    if (Text* text = label.Get()) text->SetText(std::string(EnumName(mergableType)));
    ActionManager::StartLevel.Add(*this, &EquipSlot::OnStartLevel);
}

void EquipSlot::SetSlot(Dragable* item) {
    // The base call comes first because Mergable() below reads the item it seats.
    Slot::SetSlot(item);
    // Emptying the slot, as a press does, leaves the preview as it was.
    if (!item) return;
    ks::MergeManager* manager = mergeManager.Get();
    if (!manager) return;
    if (mergableType == ks::MergableType::Outfit) {
        if (auto* outfit = dynamic_cast<MergeableOutfit*>(Mergable()))
            manager->SetActiveVisual(true, outfit->GetLevel());
    } else if (auto* weapon = dynamic_cast<MergeableWeapon*>(Mergable())) {
        manager->SetActiveGun(true, weapon->GunType(), weapon->GunModelType());
    }
}

void EquipSlot::OnStartLevel() {
    // An empty slot gives null, which the casts below pass on, so the level still gets outfit
    // level 0 or Pistol1.
    ks::Mergable* item = IsEmpty() ? nullptr : Mergable();
    if (mergableType == ks::MergableType::Outfit) {
        const auto* outfit = dynamic_cast<MergeableOutfit*>(item);
        ActionManager::SetActiveOutfit.Raise(outfit ? outfit->GetLevel() : 0);
        return;
    }
    const auto* weapon = dynamic_cast<MergeableWeapon*>(item);
    ActionManager::SetActiveGun.Raise(weapon ? weapon->GunType() : GunType::Pistol,
                                      weapon ? weapon->GunModelType() : GunModelType::Pistol1);
}

}  // namespace ks
