/*
 * Keeps a slot's handles, its record and the pose of its item in step, and passes trigger contacts
 * on to the item concerned. SetSlot writes through Data(), so the same code serves the slot before
 * and after it is bound.
 */
#include "merge/Slot.h"

#include "core/ActionManager.h"
#include "core/Interfaces.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "merge/Dragable.h"
#include "merge/Mergable.h"

namespace ks {

Transform& Slot::Point() const {
    Transform* p = point.Get();
    return p ? *p : transform();
}

void Slot::SetSlot(ks::Dragable* item) {
    dragable.Reset(item);
    ks::Mergable* itemMergable = item ? item->GetComponent<ks::Mergable>() : nullptr;
    mergable.Reset(itemMergable);
    ks::SlotData& data = Data();
    data.emptySlot = item == nullptr;
    if (itemMergable) {
        data.dragableLevel = itemMergable->MergableLevel();
        data.mergableType = itemMergable->MergableType();
    }
    if (item) {
        Transform& t = item->transform();
        Vector3 angles = t.EulerAngles();
        angles.x = transform().EulerAngles().x;
        // Y and Z stay as they were. In a slot at X 60, a weapon stands at 60 and an outfit at 30.
        if (itemMergable && itemMergable->MergableType() == MergableType::Outfit) angles.x -= kOutfitTilt;
        t.SetEulerAngles(angles);
    }
    // Raised last, so that a save made in response finds the record already updated.
    ActionManager::UpdateData.Raise();
}

void Slot::UpdateLocalData() {
    Data().slotIndex = transform().GetSiblingIndex();
}

void Slot::SetSlotData(ks::SlotData& record) {
    shared_ = &record;
}

void Slot::OnTriggerEnter(Collider& other) {
    if (auto* item = other.GetComponent<ActiveDragable>()) item->OnInteractSlotEnter(*this);
}

void Slot::OnTriggerExit(Collider& other) {
    if (auto* item = other.GetComponent<ActiveDragable>()) item->OnInteractSlotLeave(*this);
}

}  // namespace ks
