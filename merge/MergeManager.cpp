/*
 * Turns saved records, purchases and finished merges into items standing in slots. All three paths
 * end in OnMerged, which takes an object from the pool, initializes it for its level and hands it
 * to the slot. On load, MatchRecords first pairs records with slots, the slots left over get fresh
 * records, and only then is each slot bound and its item restored. Purchases search the slot list
 * that the load fills, so they find no slot before the data has arrived.
 */
#include "merge/MergeManager.h"

#include <string>

#include "core/ActionManager.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "merge/CharacterVisual.h"
#include "merge/Dragable.h"
#include "merge/Mergable.h"
#include "merge/Slot.h"
#include "persistence/DataJson.h"

namespace ks {

namespace {

std::string RecordPath(size_t index, const char* field) {
    return DataJson::GetFile() + ": slotsData[" + std::to_string(index) + "]." + field;
}

// The kind's name, or its number when it has none (a kind written by a newer version).
std::string KindName(MergableType kind) {
    const std::string_view name = EnumName(kind);
    return name.empty() ? "item of kind " + std::to_string(static_cast<int>(kind)) : std::string(name);
}

}  // namespace

void MergeManager::Awake() {
    ActionManager::Merged.Add(*this, &MergeManager::OnMerged);
    ActionManager::OnDataReaded.Add(*this, &MergeManager::OnDataReaded);
    ActionManager::MergablePurchased.Add(*this, &MergeManager::OnMergeablePurchased);
}

// OnMerged casts the level to the model enums without a check, so a restored record has to pass
// here first. Valid levels run from 0 to the enum's count minus one; a kind other than the two
// fails.
bool MergeManager::IsValidItem(const SlotData& record) {
    if (record.mergableType == MergableType::Weapon)
        return record.dragableLevel >= 0 && record.dragableLevel < EnumCount<GunModelType>();
    if (record.mergableType == MergableType::Outfit)
        return record.dragableLevel >= 0 && record.dragableLevel < EnumCount<OutFitModelType>();
    return false;
}

void MergeManager::OnDataReaded(GameData& data, bool dataFounded) {
    std::vector<Slot*> slots = GetComponentsInChildren<Slot>();
    mergeSlots.assign(slots.begin(), slots.end());
    // MatchRecords compares these indices, so each slot has to know its own before the matching.
    for (Slot* slot : slots) slot->UpdateLocalData();

    std::vector<int> recordOf(slots.size(), -1);
    if (dataFounded) recordOf = MatchRecords(data, slots);
    // Every fresh record is appended before any is handed out: slots keep pointers into the list.
    for (size_t s = 0; s < slots.size(); ++s) {
        if (recordOf[s] >= 0) continue;
        SlotData fresh;
        fresh.slotIndex = slots[s]->transform().GetSiblingIndex();
        // Taken before the push: with 5 records in the list, the fresh one lands at index 5.
        recordOf[s] = static_cast<int>(data.slotsData.size());
        data.slotsData.push_back(fresh);
    }

    // Bound and restored in record order, as the file lists them.
    std::vector<Slot*> slotOfRecord(data.slotsData.size(), nullptr);
    // Inverts recordOf: with three records, {2, 0} becomes {slot 1, none, slot 0}, and the record
    // without a slot is skipped below.
    for (size_t s = 0; s < slots.size(); ++s) slotOfRecord[static_cast<size_t>(recordOf[s])] = slots[s];
    for (size_t r = 0; r < slotOfRecord.size(); ++r) {
        Slot* slot = slotOfRecord[r];
        if (!slot) continue;
        SlotData& record = data.slotsData[r];
        // Bound before the restore, because SetSlot writes into whichever record the slot uses at
        // that moment.
        slot->SetSlotData(record);
        if (!record.emptySlot) OnMerged(slot, record.mergableType, record.dragableLevel);
    }
}

std::vector<int> MergeManager::MatchRecords(const GameData& data, const std::vector<Slot*>& slots) {
    std::vector<int> recordOf(slots.size(), -1);
    for (size_t r = 0; r < data.slotsData.size(); ++r) {
        const SlotData& record = data.slotsData[r];
        // An empty record skips the item check: the level and kind left in it name nothing to
        // create, so it can still be bound.
        if (!record.emptySlot && !IsValidItem(record)) {
            Log::Warning(RecordPath(r, "dragableLevel") + ": no " + KindName(record.mergableType) +
                         " of level " + std::to_string(record.dragableLevel) +
                         " exists; the record is kept as it is and its slot starts empty");
            continue;
        }
        size_t s = 0;
        // Slots under different parents can share a sibling index. Two records of index 4 then
        // take two such slots in list order; with only one such slot, the second record runs to
        // the end and is reported.
        while (s < slots.size() && (recordOf[s] >= 0 || slots[s]->SlotData().slotIndex != record.slotIndex))
            ++s;
        if (s == slots.size()) {
            Log::Warning(RecordPath(r, "slotIndex") + ": " + std::to_string(record.slotIndex) +
                         " matches no free slot of the merge screen; the record is kept as it is");
            continue;
        }
        recordOf[s] = static_cast<int>(r);
    }
    return recordOf;
}

void MergeManager::OnMerged(Slot* slot, MergableType mergableType, int level) {
    if (!slot) return;
    const PoolType kind =
        mergableType == MergableType::Outfit ? PoolType::MergableOutfit : PoolType::MergableWeapon;
    Transform& point = slot->Point();
    GameObject* object = ActionManager::GetItemFromPool.Call(kind, point.Position(), &point);
    if (!object) return;  // the pool has said why
    if (mergableType == MergableType::Outfit)
        object->transform().SetLocalEulerAngles(Vector3(-30.f, 0.f, 0.f));
    Mergable* item = object->GetComponent<Mergable>();
    Dragable* dragable = object->GetComponent<Dragable>();
    if (!item || !dragable) {
        Log::Error("MergeManager: the pooled " + std::string(EnumName(kind)) + " object \"" + object->Name() +
                   "\" needs a Mergable and a Dragable");
        return;
    }
    object->transform().SetParent(&slot->transform(), true);
    // Has to run before SetSlot, which copies the item's level into the record; a reused object
    // would otherwise save the level of its former use. MergeableOutfit reads its level from the
    // first argument and its model from the second, so both must agree.
    item->Initialize(static_cast<GunModelType>(level), static_cast<OutFitModelType>(level));
    dragable->Initalize(*slot);
    slot->SetSlot(dragable);
}

void MergeManager::OnMergeablePurchased(MergableType mergableType) {
    for (const Ref<Slot>& s : mergeSlots) {
        Slot* slot = s.Get();
        // IsEmpty reads the record, which SetSlot marks as filled, so the next purchase moves on
        // to a later slot.
        if (slot && slot->IsEmpty() && slot->Accepts(mergableType)) {
            GetMergable(mergableType, slot);
            return;
        }
    }
}

void MergeManager::GetMergable(MergableType type, Slot* mergeSlot) {
    if (mergeSlot) OnMerged(mergeSlot, type, 0);
}

void MergeManager::SetActiveVisual(bool active, int level) {
    if (ks::CharacterVisual* preview = characterVisual.Get()) preview->SetActiveOutfit(active, level);
}

void MergeManager::SetActiveGun(bool active, GunType gunType, GunModelType gunModelType) {
    if (ks::CharacterVisual* preview = characterVisual.Get())
        preview->SetActiveGun(active, gunType, gunModelType);
}

}  // namespace ks
