/*
 * Carries an item from slot to slot through pointer events, physics steps and tweens. Initalize
 * must come first, as it sets the home slot and the Mergable that a release relies on. A press
 * empties the home slot but keeps activeSlot as the way back, and FixedUpdate then pulls the item
 * along. Release picks a slot and starts a tween, and only the tween's completion seats the item
 * or merges it, so the chosen slot stays unfilled by this item during the flight.
 */
#include "merge/Dragable.h"

#include <string>

#include "core/ActionManager.h"
#include "engine/scene/GameObject.h"
#include "engine/services/Haptics.h"
#include "engine/tween/Tween.h"
#include "merge/EquipSlot.h"
#include "merge/Mergable.h"
#include "merge/Slot.h"

namespace ks {

void Dragable::Initalize(Slot& mergeSlot) {
    dragableBody.Reset(GetComponent<Rigidbody>());
    mergable.Reset(GetComponent<ks::Mergable>());
    activeSlot.Reset(&mergeSlot);
    slots.clear();
    ActionManager::ActiveDragable.Add(*this,
                                      [this](ks::ActiveDragable* item) { activeDragable.Reset(item); });
}

void Dragable::OnDrag(const Vector3& point) {
    dragPosition = Vector3(point.x, point.y, point.z - kLift);
}

bool Dragable::Lists(const Slot& slot) const {
    // Before Initalize the Mergable is not taken yet; the kind is the same either way.
    const ks::Mergable* item = mergable.Get();
    if (!item) item = GetComponent<ks::Mergable>();
    return !item || slot.Accepts(item->MergableType());
}

void Dragable::OnInteractSlotEnter(Slot& slot) {
    if (Lists(slot)) slots.emplace_back(&slot);
}

void Dragable::OnInteractSlotLeave(Slot& slot) {
    if (!Lists(slot)) return;
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        if (it->Get() == &slot) {
            // Erasing invalidates the iterator, so the loop is left at once; one leave removes one
            // entry.
            slots.erase(it);
            return;
        }
    }
}

void Dragable::OnPointerDown() {
    Haptics::Selection();
    ActionManager::ActiveDragable.Raise(this);
    dragging = true;
    // Where it stands, until the controller's ray finds the surface.
    dragPosition = transform().Position();
    // With the home slot emptied here, a release over it finds it empty and takes the item back
    // like any free slot.
    if (Slot* home = activeSlot.Get()) home->SetSlot(nullptr);
}

void Dragable::OnPointerUp() {
    Release();
}

void Dragable::FixedUpdate() {
    if (!dragging) return;
    Transform& t = transform();
    const Vector3 position = t.Position();
    // The gap shrinks by the same factor each step: from 1 m it is 0.675 m after one step and
    // about 0.456 m after two.
    t.SetPosition(position + (dragPosition - position) * kFollow);
}

void Dragable::OnDisable() {
    // Deactivated (back in the pool): it overlaps nothing any more and nobody holds it.
    slots.clear();
    dragging = false;
}

Slot* Dragable::ChooseTarget(const std::vector<Ref<Slot>>& slots, const Vector3& position) {
    Slot* first = nullptr;
    // Finds the first slot that still exists to seed the search; destroyed ones are passed over
    // here and in the loop below.
    for (const Ref<Slot>& s : slots)
        if ((first = s.Get())) break;
    if (!first) return nullptr;
    Slot* best = first;
    float bestDistance = Vector3::Distance(first->transform().Position(), position);
    for (const Ref<Slot>& s : slots) {
        Slot* slot = s.Get();
        if (!slot || slot == first) continue;
        const float distance = Vector3::Distance(slot->transform().Position(), position);
        // The "or equal" lets a later slot win a tie: distances 2, 1, 1 pick the third.
        if (distance <= bestDistance) {
            best = slot;
            bestDistance = distance;
        }
    }
    return best;
}

void Dragable::Release() {
    // Repeats only after the home slot was dropped from a list that still has entries, so each
    // extra pass works on a shorter list. With home and B listed and home nearest, the first pass
    // removes home and the second picks B. With home alone, the list ends up empty but target
    // still names home, and the item settles there.
    for (;;) {
        Haptics::LightImpact();
        ActionManager::ActiveDragable.Raise(nullptr);
        dragging = false;
        Slot* target = ChooseTarget(slots, transform().Position());
        Slot* home = activeSlot.Get();
        if (target && target == home) {
            for (auto it = slots.begin(); it != slots.end(); ++it) {
                if (it->Get() == home) {
                    slots.erase(it);
                    break;
                }
            }
            if (!slots.empty()) continue;
        }
        if (target) {
            ks::Mergable* other = target->Mergable();
            ks::Mergable* self = mergable.Get();
            if (target->IsEmpty()) {
                activeSlot.Reset(target);
                // The shared move below reads home, so it must follow activeSlot to the new slot.
                home = target;
            } else if (target != home && other && self && other->MergableType() == self->MergableType() &&
                       self->CheckCanMerge(*other)) {
                // activeSlot still names the old home here, so a merge that falls through can send
                // the item back.
                MergeTheSlots(*target);
                return;
            }
        }
        if (home) MoveToSlot(home->Point().Position());
        return;
    }
}

TweenId Dragable::MoveId() const {
    // The instance id keeps the tweens of different items apart: id 42 gives "42Move".
    return TweenId(std::to_string(gameObject().GetInstanceID()) + "Move");
}

void Dragable::MoveToSlot(const Vector3& position) {
    const TweenId id = MoveId();
    // Callbacks are suppressed so that an earlier move or merge cannot seat or merge the item once
    // this move has replaced it.
    Tween::Complete(id, CompleteCallbacks::None);
    Tween::Move(transform(), position, kMoveDuration)
        .SetEase(Ease::Linear)
        .SetId(id)
        .OnComplete([self = Ref<Dragable>(this)] {
            Dragable* item = self.Get();
            if (!item) return;
            // The slot is read when the tween ends, not captured at its start, so the item is
            // seated in whatever activeSlot names by then.
            if (Slot* slot = item->activeSlot.Get()) slot->SetSlot(item);
        });
}

void Dragable::MergeTheSlots(Slot& mergeSlot) {
    const TweenId id = MoveId();
    Tween::Complete(id, CompleteCallbacks::None);
    Tween::Move(transform(), mergeSlot.Point().Position(), kMoveDuration)
        .SetEase(Ease::Linear)
        .SetId(id)
        .OnComplete([self = Ref<Dragable>(this), slot = Ref<Slot>(&mergeSlot),
                     target = Ref<ks::Mergable>(mergeSlot.Mergable())] {
            if (Dragable* item = self.Get()) item->CompleteMerge(slot.Get(), target.Get());
        });
}

void Dragable::CompleteMerge(Slot* mergeSlot, ks::Mergable* target) {
    ks::Mergable* self = mergable.Get();
    Slot* home = activeSlot.Get();
    if (!mergeSlot || !target || !self || mergeSlot->IsEmpty() || mergeSlot->Mergable() != target) {
        // The item underneath was taken away meanwhile: nothing to merge with.
        if (home) MoveToSlot(home->Point().Position());
        return;
    }
    // Kind and level are read before either item goes back to the pool. Two items of level 2 give
    // level 3.
    const MergableType kind = self->MergableType();
    const int level = self->GetLevel() + 1;
    target->ReturnPool();
    self->ReturnPool();
    if (home) home->SetSlot(nullptr);
    mergeSlot->SetSlot(nullptr);
    // Raised last, when both slots have been told they are empty, so a handler can place the new
    // item in mergeSlot.
    ActionManager::Merged.Raise(mergeSlot, kind, level);
}

}  // namespace ks
