#pragma once
// Dragable: the press, follow, release and merge of one item of the merge screen.
// Design notes:
// - A press (the pointer going down on the item's collider) pulses, announces the item (ActiveDragable)
//   and empties its home slot. While held, the item moves 0.325 of the way to the drag point in every
//   physics step; the drag controller feeds that point.
// - Slots report their triggers: `slots` lists the slots the item overlaps and may stand in, in the order
//   entered (an equip slot of the other kind is never listed). The list is emptied whenever the item is
//   initialized or deactivated (returned to the pool), so it never names slots the item does not overlap.
// - The release picks the nearest listed slot (of equally near ones the later in the list); a release
//   whose pick is the home slot drops it from the list and, if others remain, is handled again (pulse and
//   announcement included). Then: an empty slot takes the item, an equal item merges with it, anything
//   else sends it home. Moves and merges are tweens of 0.05 s under the item's "<id>Move" id, and a new one
//   first finishes the old one without its completion.
// - A merge completes only if the item underneath is still the one it was dropped on; if that item was
//   picked up meanwhile, the dropped item goes home instead of sending a held item to the pool.
// - Slots and the Mergable are weak handles; completions capture a Ref to this component.

#include <vector>

#include "core/Interfaces.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/tween/TweenId.h"

namespace ks {

class Mergable;
class Slot;

class Dragable final : public Component, public ActiveDragable {
public:
    // Authored, read by nothing: the follow is a fixed fraction per step.
    float moveSpeed = 7.f;
    // Authored, read by nothing: the drag ray uses the controller's mask.
    LayerMask layerMask;
    // The home slot: where the item stands and returns to.
    Ref<Slot> activeSlot;
    // The slots the item overlaps and may stand in, in the order entered.
    std::vector<Ref<Slot>> slots;
    Ref<ks::Mergable> mergable;
    // The last item announced with ActiveDragable.
    Ref<ks::ActiveDragable> activeDragable;
    Ref<Rigidbody> dragableBody;
    // Where the item is pulled while it is held (world metres).
    Vector3 dragPosition;
    bool dragging = false;
    bool canMove = true;

    ks::Mergable* Mergable() const { return mergable.Get(); }
    bool CanMove() const { return canMove; }
    void SetCanMove(bool value) { canMove = value; }

    // Binds a freshly placed item to its slot.
    void Initalize(Slot& mergeSlot);

    void OnDrag(const Vector3& point) override;
    void OnInteractSlotEnter(Slot& slot) override;
    void OnInteractSlotLeave(Slot& slot) override;

    void OnPointerDown() override;
    void OnPointerUp() override;
    void FixedUpdate() override;
    void OnDisable() override;

    // The fraction of the way to the drag point covered in one physics step.
    static constexpr float kFollow = 0.325f;
    // The drag point stands this far in front of the drag surface (towards the camera).
    static constexpr float kLift = 0.1f;
    // Seconds of a move or a merge.
    static constexpr float kMoveDuration = 0.05f;

    // The slot a release goes for: the nearest of `slots` to `position`, the later one on a tie; null
    // for an empty list.
    static Slot* ChooseTarget(const std::vector<Ref<Slot>>& slots, const Vector3& position);

private:
    void Release();
    void MoveToSlot(const Vector3& position);
    void MergeTheSlots(Slot& mergeSlot);
    void CompleteMerge(Slot* mergeSlot, ks::Mergable* target);
    bool Lists(const Slot& slot) const;
    TweenId MoveId() const;
};

}  // namespace ks
