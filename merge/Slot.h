#pragma once
// Slot: a place of the merge screen that holds at most one item, a grid cell or an equip slot.
// Design notes:
// - Each slot carries a SlotData record that mirrors its content. It starts as the slot's own authored
//   record; the merge manager then binds it to the matching entry of the scene's GameData, and from then
//   on the slot changes that entry in place. The entry lives in the DataManager of the same scene, which
//   goes with the scene, and the merge manager never resizes the list once it has handed entries out.
// - SetSlot(item) records the item (level and kind), turns it to the slot's X angle (30 degrees less for
//   an outfit, which is shown tilted back) and asks for a save; SetSlot(nullptr) empties the slot and
//   keeps the last item's level and kind in the record. Every call asks for one save (UpdateData).
// - The slot's trigger reports draggable items entering and leaving it; other colliders are ignored.
// - The item and its Mergable are weak handles; a destroyed item reads as none.

#include "core/EnumController.h"
#include "engine/scene/Component.h"
#include "persistence/GameData.h"

namespace ks {

class Dragable;
class Mergable;

class Slot : public Component {
public:
    // The slot's own record, until the merge manager binds the shared one.
    ks::SlotData slotData;
    // Merge for grid cells, Equip for the equip slots.
    ks::SlotType slotType = ks::SlotType::Merge;
    // Where an item of this slot stands (the slot itself when unset).
    Ref<Transform> point;
    // The item in the slot, or none.
    Ref<ks::Dragable> dragable;
    Ref<ks::Mergable> mergable;

    bool IsEmpty() const { return Data().emptySlot; }
    // The record in use: the shared one once bound, else the slot's own.
    ks::SlotData& SlotData() { return Data(); }
    const ks::SlotData& SlotData() const { return Data(); }
    ks::Mergable* Mergable() const { return mergable.Get(); }
    Transform& Point() const;
    ks::SlotType SlotType() const { return slotType; }

    // Puts an item into the slot, or empties it (nullptr), and asks for a save.
    virtual void SetSlot(ks::Dragable* item);
    // Writes the slot's sibling index into its record.
    void UpdateLocalData();
    // Shares this record from now on (it must outlive the slot's use of it: the scene's GameData entry).
    virtual void SetSlotData(ks::SlotData& record);
    // True when this slot may hold an item of the kind (an equip slot takes only its own kind).
    virtual bool Accepts(MergableType /*kind*/) const { return true; }

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    // How much further back than the slot an outfit is tilted, in degrees.
    static constexpr float kOutfitTilt = 30.f;

private:
    ks::SlotData& Data() { return shared_ ? *shared_ : slotData; }
    const ks::SlotData& Data() const { return shared_ ? *shared_ : slotData; }

    ks::SlotData* shared_ = nullptr;
};

}  // namespace ks
