#include "levels/LevelTypes.h"

#include "core/Run.h"
#include "engine/assets/TypeRegistry.h"
#include "levels/CoverWall.h"
#include "levels/EnemyWave.h"
#include "levels/FinishController.h"
#include "levels/LevelController.h"
#include "levels/LevelManager.h"
#include "levels/LevelScriptable.h"
#include "levels/PathController.h"
#include "levels/TargetPointPath.h"
#include "levels/WaveManager.h"
#include "levels/ZelmManagers.h"

namespace ks {

// Only authored values are serialized; what the components collect at run time (enemy lists, waves,
// the boss, the game manager) is found again in every scene and stays out of the files.
void RegisterLevelTypes(TypeRegistry& registry) {
    registry.Component<PathController>("PathController")
        .Field("gizmoColor", &PathController::gizmoColor)
        .Field("pathPoints", &PathController::pathPoints);
    registry.Component<CoverWall>("CoverWall")
        .Base<PathController>()
        .Field("coverType", &CoverWall::coverType);
    registry.Component<TargetPointPath>("TargetPointPath").Base<PathController>();

    registry.DataAsset<LevelScriptable>("LevelScriptable")
        .Field("levelPrefab", &LevelScriptable::levelPrefab);
    registry.DataAsset<LevelManager>("LevelManager")
        .Field("loopStartLevelIndex", &LevelManager::loopStartLevelIndex)
        .Field("levelsCount", &LevelManager::levelsCount)
        .Field("scriptables", &LevelManager::scriptables);

    registry.Component<LevelController>("LevelController")
        .Field("activeLevelScriptable", &LevelController::activeLevelScriptable)
        .Field("playerStartPoint", &LevelController::playerStartPoint)
        .Field("levelCamera", &LevelController::levelCamera)
        .Field("coverWalls", &LevelController::coverWalls);

    registry.Component<WaveManager>("WaveManager");
    registry.Component<EnemyWave>("EnemyWave");
    registry.Component<FinishController>("FinishController")
        .Field("gameEndType", &FinishController::gameEndType);

    registry.Component<ZelmManagers>("ZelmManagers")
        .Field("levelManager", &ZelmManagers::levelManager)
        .Field("prefabManger", &ZelmManagers::prefabManger)
        .Field("materialManager", &ZelmManagers::materialManager);
    // Every delayed call of the game runs on the registry (core cannot name it).
    Run::SetHost([]() -> Component& { return ZelmManagers::Instance(); });
}

}  // namespace ks
