#include "app/KerbsideHooks.h"

#include "app/GameRegistration.h"
#include "app/LevelListOption.h"
#include "autoplay/Autoplay.h"
#include "core/GameManager.h"
#include "engine/scene/Scene.h"

namespace ks::app {
namespace {

bool ApplyOptions(const RunOptions& options, std::string& error) {
    const auto list = options.gameOptions.find(kLevelListFlag);
    return list == options.gameOptions.end() || UseLevelList(list->second, error);
}

}  // namespace

bool InFight(const Scene& scene) {
    const GameManager* manager = GameManager::ExistingInstance();
    // The manager taken last may belong to a scene gone since; the scene's own is the first root.
    if (!manager || &manager->gameObject().scene() != &scene)
        manager = scene.FindFirstObjectOfType<GameManager>();
    return manager && manager->ExecuteGame();
}

GameHooks KerbsideHooks() {
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    hooks.autoplay = autoplay::MakePilot;
    hooks.options = {LevelListOption()};
    hooks.prepare = ApplyOptions;
    hooks.statsPhase = "fights";
    hooks.inStatsPhase = InFight;
    return hooks;
}

}  // namespace ks::app
