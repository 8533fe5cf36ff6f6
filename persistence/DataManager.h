#pragma once
// DataManager: owns the scene's GameData, announces it and keeps GameData.json up to date.
// Design notes:
// - Awake: read the file (the authored gameData is the default when there is none), answer the hub query
//   GameData with the record, and handle UpdateData by writing the file.
// - Start: a routine waits 0.1 s, raises OnDataReaded(gameData, dataFounded) once, then raises UpdateData
//   at once and every 15 s for as long as the scene lives. Saving always goes through the hub, so every
//   UpdateData handler runs; slots raise it too after each change, which writes the file in that frame.
// - Nothing is written when the scene ends: every change was written when it happened.

#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "persistence/GameData.h"

namespace ks {

class DataManager final : public Component {
public:
    // The record; its authored value is the default used when no file exists.
    ks::GameData gameData;
    // True when the record was read from the file.
    bool dataFounded = false;

    void Awake() override;
    void Start() override;

    // Writes the game-data file.
    void UpdateData();

    // Seconds after the first frame at which the data is announced, and between two saves.
    static constexpr float kAnnounceDelay = 0.1f;
    static constexpr float kSaveInterval = 15.f;

private:
    Routine AnnounceThenSave();
};

}  // namespace ks
