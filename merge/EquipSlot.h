#pragma once
// EquipSlot: the slot whose item the player takes into the fight, one for the weapon, one for the outfit.
// Design notes:
// - It accepts only its own kind (the drag and the purchases ask Accepts).
// - Filling it shows the item on the character preview through the merge manager; emptying it leaves the
//   preview as it was.
// - At creation it names its kind on its label and subscribes to StartLevel. When the level starts it
//   announces its item: SetActiveGun with the weapon's gun type and model (Pistol and Pistol1 when
//   empty), or SetActiveOutfit with the outfit's level (0 when empty). The handler stays until the hub is
//   emptied, and it reads the slot as it is then, even when the merge screen has been hidden.
// - The label and the merge manager are weak handles; without them the slot still holds and announces.

#include "engine/ui/Text.h"
#include "merge/Slot.h"

namespace ks {

class MergeManager;

class EquipSlot final : public Slot {
public:
    // The only kind this slot accepts.
    ks::MergableType mergableType = ks::MergableType::Weapon;
    // Shows the name of the accepted kind.
    Ref<Text> label;
    Ref<ks::MergeManager> mergeManager;

    EquipSlot() { slotType = ks::SlotType::Equip; }

    ks::MergableType MergableType() const { return mergableType; }

    void Awake() override;
    void SetSlot(Dragable* item) override;
    bool Accepts(ks::MergableType kind) const override { return kind == mergableType; }

    // Handler of StartLevel: announces the equipped gun or outfit.
    void OnStartLevel();
};

}  // namespace ks
