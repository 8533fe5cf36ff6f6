#pragma once
// LevelManager: the level list, an authored data asset ("managers/LevelManager"), and the choice of the
// level to create from the stored level number.
// Design notes:
// - scriptables and levelsCount are authored (kerbside-tool "levels find" builds them from the asset
//   folder "Levels"); loopStartLevelIndex is authored by hand. Only these three are serialized.
// - The asset outlives scene loads, so level, levelController and activeLevelIndex keep the last
//   choice from one scene to the next until the next LoadLevel overwrites them.
// - The manager registry calls LevelManagerAwake() at its creation: leftover levels are removed, then the
//   level for the stored number is instantiated at the scene root with the template's own pose.
// - Index rule, with L the stored number (from 1), N = levelsCount, s = loopStartLevelIndex: L - 1 while
//   it is inside the list, then r = (L - 1) mod N, k = r + 1, and k + s if that is inside, else k.
//   Where that gives no index, ChooseLevelIndex decides: k = N (the end of a round) takes the loop
//   start s (clamped into the list) rather than the last level once more; a stored number below 1
//   takes the first level; k + s below 0 (a negative loop start) takes (L - 1) mod N.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/scene/Object.h"
#include "levels/LevelScriptable.h"

namespace ks {

class LevelController;

struct LevelManager {
    // The level asset created last.
    AssetRef<LevelScriptable> level;
    // The controller of the created level.
    Ref<ks::LevelController> levelController;
    // Index into scriptables of the created level.
    int activeLevelIndex = 0;
    // Where the list loops back to once the level number passes its end.
    int loopStartLevelIndex = 0;
    // Number of entries of scriptables.
    int levelsCount = 0;
    // The levels in play order.
    std::vector<AssetRef<LevelScriptable>> scriptables;

    // Removes any level left in the scene and creates the one for the stored level number.
    void LevelManagerAwake();

    // Authoring: loads every LevelScriptable of the asset folder "Levels" and stores them ordered by the
    // number in their names (equal numbers keep their load order, which is path order).
    void FindLevels();

    // The number formed by the first run of decimal digits in s ("Level 3b7" gives 3), 0 without one.
    static int ExtractNumber(std::string_view s);
    // The index the rule gives for stored number L, N levels and loop start s; none when it gives no
    // valid index (k = N, or an index below 0).
    static std::optional<int> IndexFromRule(int storedLevel, int levelCount, int loopStart);
    // The index of the level to create: the rule's, or the fallback above when the rule gives none.
    static int ChooseLevelIndex(int storedLevel, int levelCount, int loopStart);

    // Stores the level number.
    void SetLevel(int levelIndex);
    // Adds moneyCount to the stored money.
    void SetMoney(int moneyCount);

    // The level asset created last (null before any).
    const LevelScriptable* Level() const { return level.Get(); }
    // The controller of the created level (null when none exists).
    ks::LevelController* LevelController() const { return levelController.Get(); }

private:
    // Creates the level for the stored level number.
    void LoadLevel();
    // Destroys every level present in the scene.
    static void ClearLevelsOnScene();
};

}  // namespace ks
