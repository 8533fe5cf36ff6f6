#pragma once
// GameData and SlotData: the merge grid as it is saved in GameData.json.
// Design notes:
// - Plain records, registered with the type registry, written through RecordJson in field order:
//   {"slotsData": [{"emptySlot", "slotIndex", "dragableLevel", "mergableType"}, ...]}, the kind as its
//   integer (0 Weapon, 1 Outfit).
// - DataManager owns the one GameData of a scene; the merge manager and the slots keep pointers to its
//   entries and change them in place. A pointer into slotsData stays valid only while the list is not
//   resized, so the merge manager appends all fresh entries before it hands any of them out.
// - While emptySlot is true, dragableLevel and mergableType keep the last item's values; readers ignore them.

#include <vector>

#include "core/EnumController.h"
#include "engine/runtime/Trace.h"

namespace ks {

struct SlotData {
    bool emptySlot = true;
    // The slot's sibling index among its parent's children: the key that matches an entry to a slot.
    int slotIndex = 0;
    // The item's merge level: a GunModelType value for weapons, an OutFitModelType value for outfits.
    int dragableLevel = 0;
    MergableType mergableType = MergableType::Weapon;

    friend bool operator==(const SlotData&, const SlotData&) = default;
};

struct GameData {
    std::vector<SlotData> slotsData;

    friend bool operator==(const GameData&, const GameData&) = default;
};

// In the trace a record shows as its type name.
inline TraceValue ToTraceValue(const GameData&) {
    return TraceValue("GameData");
}
inline TraceValue ToTraceValue(const GameData* data) {
    return data ? TraceValue("GameData") : TraceValue();
}

}  // namespace ks
