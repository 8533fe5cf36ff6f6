/*
 * Describes the saved entry, the list of entries and the component owning that list to the type
 * registry.
 */
#include "persistence/PersistenceTypes.h"

#include "engine/assets/TypeRegistry.h"
#include "persistence/DataManager.h"
#include "persistence/GameData.h"

namespace ks {

void RegisterPersistenceTypes(TypeRegistry& registry) {
    // These strings are the JSON keys: after a rename, older files would read that field as its
    // default.
    registry.Record<SlotData>("SlotData")
        .Field("emptySlot", &SlotData::emptySlot)
        .Field("slotIndex", &SlotData::slotIndex)
        .Field("dragableLevel", &SlotData::dragableLevel)
        .Field("mergableType", &SlotData::mergableType);
    registry.Record<GameData>("GameData").Field("slotsData", &GameData::slotsData);
    registry.Component<DataManager>("DataManager")
        .Field("gameData", &DataManager::gameData)
        .Field("dataFounded", &DataManager::dataFounded);
}

}  // namespace ks
