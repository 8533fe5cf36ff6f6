#pragma once
// ZelmManagers: the registry of the authored manager assets (level list, template registry, material
// registry) and the host of every delayed call of the game (Run::After).
// Design notes:
// - It lives here, above pools/, because it hands out their types; core's Run reaches it through the
//   host that RegisterLevelTypes installs (Run::SetHost), so core does not include this folder.
// - The three assets are set in the scene; they load on first use and outlive scene loads.
// - At creation it asks the level list to clear any level left in the scene and create the level for the
//   stored level number. An unset level list is skipped quietly (scenes built in code for tests have
//   none); an asset that fails to load is reported once by the asset database.
// - Delayed calls run as routines on this component, so they die with the scene it belongs to.

#include "core/MonoSingleton.h"
#include "engine/assets/AssetRef.h"
#include "levels/LevelManager.h"
#include "pools/MaterialManager.h"
#include "pools/PrefabManager.h"

namespace ks {

class ZelmManagers final : public MonoSingleton<ZelmManagers> {
public:
    AssetRef<ks::LevelManager> levelManager;
    AssetRef<ks::PrefabManager> prefabManger;
    AssetRef<ks::MaterialManager> materialManager;

    // The level list (it keeps run-time state, hence writable), or null when unset or unloadable.
    ks::LevelManager* LevelManager() const { return levelManager.GetMutable(); }
    // The template registry, or null.
    const ks::PrefabManager* PrefabManger() const { return prefabManger.Get(); }
    // The material registry, or null.
    const ks::MaterialManager* MaterialManager() const { return materialManager.Get(); }

    void Awake() override;
};

}  // namespace ks
