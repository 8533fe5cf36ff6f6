#pragma once
// LevelController: the root of a created level; hands the player's route over when the level opens.
// Design notes:
// - At creation it collects the enemies below it (active objects only) and subscribes to the hub's
//   StartLevel. The handler is bound to this component, so a level destroyed before the level opens is
//   skipped by the hub rather than called.
// - OnStartLevel switches the level camera off and raises UpdatePlayerPath with the start point and the
//   cover walls in running order; the player movement takes it from there.

#include <utility>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/scene/Component.h"
#include "levels/LevelScriptable.h"

namespace ks {

class CoverWall;
class EnemyBase;

class LevelController : public Component {
public:
    // The asset this level was created from (set by the level list).
    AssetRef<LevelScriptable> activeLevelScriptable;
    // Where the player is placed when the level starts.
    Ref<Transform> playerStartPoint;
    // The object of the camera that shows the level before it starts.
    Ref<Transform> levelCamera;
    // Every enemy on an active object below the level root, collected at creation.
    std::vector<Ref<EnemyBase>> enemyBaseList;
    // The player's covers in running order.
    std::vector<Ref<CoverWall>> coverWalls;

    void Awake() override;

    // Handler of StartLevel: level camera off, route to the player.
    void OnStartLevel();

    // Number of enemies collected at creation.
    int TotalEnemyCount() const { return static_cast<int>(enemyBaseList.size()); }
    // The asset this level was created from (null when none was set).
    const LevelScriptable* ActiveLevelScriptable() const { return activeLevelScriptable.Get(); }
    void SetActiveLevelScriptable(AssetRef<LevelScriptable> scriptable) {
        activeLevelScriptable = std::move(scriptable);
    }
};

}  // namespace ks
