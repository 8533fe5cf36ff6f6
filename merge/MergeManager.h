#pragma once
// MergeManager: the root of the merge screen. It rebuilds the grid from the game data, creates the item
// of every purchase and every completed merge, and forwards the equip slots' items to the preview.
// Design notes:
// - At creation it subscribes to OnDataReaded, Merged and MergablePurchased. It never saves by itself:
//   every slot change asks for a save.
// - When the data arrives it lists the active slots below it in hierarchy order and binds each to a
//   record of the game data: the first record whose slotIndex is the slot's sibling index, in list order.
//   Every slot that no record matches gets a fresh empty record, so every slot is saved. Fresh records
//   are all appended before any record is handed to a slot, since slots keep pointers into the list.
// - A record that matches no slot (a second one for the same index, or one of a layout with more slots)
//   stays in the game data as it is, after a warning naming it; so does a record whose kind or level
//   cannot exist. Nothing saved is lost, and a later layout with that slot finds it again.
// - Items come from the pool under the slot's item point, are parented to the slot, initialized for
//   their level and put into the slot (which turns them and saves).
// - A purchase takes the first empty slot that accepts the kind: grid cells first (they stand before the
//   equip slots), then the equip slot of that kind; an equip slot of the other kind is never filled. With
//   no such slot nothing happens.

#include <vector>

#include "core/EnumController.h"
#include "engine/scene/Component.h"
#include "persistence/GameData.h"

namespace ks {

class CharacterVisual;
class Slot;

class MergeManager final : public Component {
public:
    // The preview on the merge screen.
    Ref<ks::CharacterVisual> characterVisual;
    // Every active slot below the manager, in hierarchy order, listed when the data arrives.
    std::vector<Ref<Slot>> mergeSlots;

    void Awake() override;

    // Handler of OnDataReaded: binds the slots to the records and restores the saved items.
    void OnDataReaded(GameData& data, bool dataFounded);
    // Handler of Merged (also restores saved items): a new item of the kind and level in the slot.
    void OnMerged(Slot* slot, MergableType mergableType, int level);
    // Handler of MergablePurchased: a new level-0 item in the first empty slot that accepts it.
    void OnMergeablePurchased(MergableType mergableType);
    // A new level-0 item in the slot (nothing without a slot).
    void GetMergable(MergableType type, Slot* mergeSlot);
    // Forwarded to the preview.
    void SetActiveVisual(bool active, int level);
    void SetActiveGun(bool active, GunType gunType, GunModelType gunModelType);

    // True when a record's kind and level name an item that can exist.
    static bool IsValidItem(const SlotData& record);

private:
    // For each slot, the index of the first record of the file that is meant for it (its slotIndex, a
    // valid item, not taken by an earlier record), or -1; a record left over is reported.
    static std::vector<int> MatchRecords(const GameData& data, const std::vector<Slot*>& slots);
};

}  // namespace ks
