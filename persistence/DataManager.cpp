/*
 * Loads the saved record on waking, then runs an endless routine whose saves travel through the
 * same hub event that UpdateData answers.
 */
#include "persistence/DataManager.h"

#include "core/ActionManager.h"
#include "persistence/DataJson.h"

namespace ks {

void DataManager::Awake() {
    gameData = DataJson::ReadToJson(gameData, dataFounded);
    // Callers get the address of the member itself, so their edits are what the next write saves.
    ActionManager::GameData.Set(*this, [this]() -> ks::GameData* { return &gameData; });
    ActionManager::UpdateData.Add(*this, &DataManager::UpdateData);
}

void DataManager::Start() {
    StartRoutine(AnnounceThenSave());
}

void DataManager::UpdateData() {
    DataJson::WriteToJson(gameData);
}

Routine DataManager::AnnounceThenSave() {
    co_await WaitSeconds(kAnnounceDelay);
    ActionManager::OnDataReaded.Raise(gameData, dataFounded);
    for (;;) {
        ActionManager::UpdateData.Raise();
        co_await WaitSeconds(kSaveInterval);
    }
}

}  // namespace ks
