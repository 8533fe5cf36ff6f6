// The authored levels: the list is in "levels find" order and every level has what play needs; the
// test level without waves is won one second after the fight starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "enemies/EnemyBase.h"
#include "enemies/EnemyBoss.h"
#include "engine/camera/Camera.h"
#include "levels/CoverWall.h"
#include "levels/EnemyWave.h"
#include "levels/LevelController.h"
#include "levels/LevelListAuthoring.h"
#include "levels/LevelManager.h"
#include "levels/WaveManager.h"
#include "persistence/PrefManager.h"
#include "tests/levels/LevelTestSupport.h"

namespace ks {
namespace {

// Checks authored assets: no temporary folder is set up, so the lists and templates come from the
// current asset root. The first two tests inspect the level list and the templates without
// creating a level. The last two build a scene with a ZelmManagers object, which creates the
// level, and then raise StartLevel followed by GameStart. StartLevel hands out the route, and
// GameStart starts the first wave or, without waves, the delay before the win.
class LevelContentTest : public test::GameTest {
protected:
    void SetUp() override { levels_test::RegisterLevelTestTypes(); }
};

// Number 9 is the first past a list of eight and gives index 1 + loop start, so the expected index
// 3 holds for a stored loop start of 2.
TEST_F(LevelContentTest, TheLevelListHoldsLevelOneToEightInLevelsFindOrderAndLoopsFromLevelFour) {
    AssetError error;
    const LevelManager* list = AssetDatabase::Load<LevelManager>(kDefaultLevelListPath, &error);
    ASSERT_NE(list, nullptr) << error.Message();
    ASSERT_EQ(list->levelsCount, 8);
    // The count is stored apart from the entries, so the two could drift if the file were edited
    // by hand.
    EXPECT_EQ(list->levelsCount, static_cast<int>(list->scriptables.size()));
    for (int i = 0; i < 8; ++i) EXPECT_EQ(list->scriptables[i].Name(), "Level " + std::to_string(i + 1));
    // After the eighth level the list replays from the fourth (armour and target boards) on.
    EXPECT_EQ(LevelManager::ChooseLevelIndex(9, list->levelsCount, list->loopStartLevelIndex), 3);

    // A fresh list filled from the level folder. Equal paths in equal order mean that the stored
    // list is up to date.
    LevelManager found;
    found.FindLevels();
    std::vector<std::string> stored, rebuilt;
    for (const auto& level : list->scriptables) stored.push_back(level.Path());
    for (const auto& level : found.scriptables) rebuilt.push_back(level.Path());
    EXPECT_EQ(stored, rebuilt) << "run kerbside-tool levels find";
}

TEST_F(LevelContentTest, EveryListedLevelHasAStartACameraCoversOfSeveralKindsAndWaves) {
    const LevelManager* list = AssetDatabase::Load<LevelManager>(kDefaultLevelListPath);
    ASSERT_NE(list, nullptr);
    // Without this floor the loop below would pass on an empty list.
    ASSERT_GE(list->scriptables.size(), 3u);
    for (const AssetRef<LevelScriptable>& entry : list->scriptables) {
        SCOPED_TRACE(entry.Path());
        const LevelScriptable* scriptable = entry.Get();
        ASSERT_NE(scriptable, nullptr);
        const Template* prefab = scriptable->levelPrefab.Get();
        ASSERT_NE(prefab, nullptr);
        const GameObject& root = prefab->Root();
        const LevelController* controller = root.GetComponent<LevelController>();
        ASSERT_NE(controller, nullptr);
        EXPECT_TRUE(controller->playerStartPoint);
        ASSERT_TRUE(controller->levelCamera);
        EXPECT_NE(controller->levelCamera->gameObject().GetComponent<Camera>(), nullptr);

        ASSERT_FALSE(controller->coverWalls.empty());
        std::set<CoverType> kinds;
        for (const Ref<CoverWall>& wall : controller->coverWalls) {
            ASSERT_TRUE(wall);
            SCOPED_TRACE(wall->Name());
            kinds.insert(wall->CoverType());
            // One point per child is what a single fill leaves. A missing fill gives too few
            // points, and a repeated append gives too many.
            EXPECT_EQ(wall->pathPoints.size(), wall->transform().Children().size())
                << "run kerbside-tool paths fill";
            EXPECT_FALSE(wall->GetPath(nullptr).empty());
        }
        EXPECT_GE(kinds.size(), 2u);

        // The prototype is dormant but active: the searches see what the created level will see.
        const WaveManager* manager = root.GetComponentInChildren<WaveManager>();
        ASSERT_NE(manager, nullptr);
        const std::vector<EnemyWave*> waves = manager->GetComponentsInChildren<EnemyWave>();
        ASSERT_FALSE(waves.empty());
        for (const EnemyWave* wave : waves) {
            SCOPED_TRACE(wave->Name());
            EXPECT_FALSE(wave->GetComponentsInChildren<EnemyBase>().empty());
        }
        // Every clear sends the player on, so the player needs a cover for each clear a fight can raise:
        // one per wave, and for a boss below wave w one more for each later step and its death.
        size_t clears = waves.size();
        if (const EnemyBoss* boss = manager->GetComponentInChildren<EnemyBoss>()) {
            EXPECT_FALSE(boss->healthValues.empty());
            const EnemyWave* home = boss->GetComponentInParent<EnemyWave>();
            // If the boss is below none of the listed waves, the search returns the end and w
            // equals the size, which the next check rejects.
            const size_t w = static_cast<size_t>(std::find(waves.begin(), waves.end(), home) - waves.begin());
            ASSERT_LT(w, waves.size());
            // With three waves, a boss below wave 2 and four health values, this adds 4 - 2, so
            // five covers are needed. The comparison comes first because the subtraction is
            // unsigned and would wrap to a huge number.
            if (boss->healthValues.size() > w) clears += boss->healthValues.size() - w;
        }
        EXPECT_GE(controller->coverWalls.size(), clears);
    }
}

TEST_F(LevelContentTest, TheFirstLevelOpensAndStartsItsFirstWave) {
    // The managers read the stored number while the scene is built, so it has to be set before
    // that.
    PrefManager::SetLevel(1);
    game.BuildScene(R"([{"name": "ZelmManagers", "components": [
        {"type": "ZelmManagers", "levelManager": {"asset": "managers/LevelManager"}}]}])");
    game.engine.Frame();
    GameObject* level = game.ActiveScene().Find("First Fight(Clone)");
    ASSERT_NE(level, nullptr);
    int routes = 0;
    size_t covers = 0;
    // Added before StartLevel is raised, otherwise the route would be missed and the count would
    // stay 0.
    ActionManager::UpdatePlayerPath.Add([&](Transform* start, const std::vector<Ref<CoverWall>>& walls) {
        ++routes;
        EXPECT_NE(start, nullptr);
        covers = walls.size();
    });
    ActionManager::StartLevel.Raise();
    EXPECT_EQ(routes, 1);
    EXPECT_EQ(covers, 2u);
    EXPECT_FALSE(level->transform().Find("Level Camera")->gameObject().ActiveSelf());

    GameManager::Instance().GameStart.Raise();
    const std::vector<EnemyWave*> waves = level->GetComponentsInChildren<EnemyWave>();
    ASSERT_EQ(waves.size(), 2u);
    // The start of the fight starts the first wave alone; the second must still be waiting.
    EXPECT_TRUE(waves[0]->waveStarted);
    EXPECT_FALSE(waves[1]->waveStarted);
    EXPECT_EQ(waves[0]->enemies.size(), 4u);
}

TEST_F(LevelContentTest, TheTestLevelWithoutWavesIsWonOneSecondAfterTheFightStarts) {
    game.BuildScene(R"([{"name": "ZelmManagers", "components": [
        {"type": "ZelmManagers", "levelManager": {"asset": "testlevels/LevelManager"}}]}])");
    game.engine.Frame();
    ASSERT_NE(game.ActiveScene().Find("No Waves(Clone)"), nullptr);
    levels_test::OutcomeProbe& probe =
        game.ActiveScene().CreateGameObject("Probe").AddComponent<levels_test::OutcomeProbe>();
    probe.Listen();
    ActionManager::StartLevel.Raise();
    GameManager::Instance().GameStart.Raise();
    // Calling back() on an empty log would be undefined, so this check has to stop the test. The
    // missing waves must be reported as a warning, and as the last line logged.
    ASSERT_FALSE(game.log.Lines().empty());
    EXPECT_EQ(game.log.Lines().back().level, LogLevel::Warning);
    // Exactly one aim event has arrived by now, and it carried false.
    EXPECT_EQ(probe.aims, (std::vector<bool>{false}));
    // The two runs bracket the delay: no win after 0.95 seconds, one win after 1.05.
    game.engine.RunFor(0.95);
    EXPECT_EQ(probe.wins, 0);
    game.engine.RunFor(0.1);
    EXPECT_EQ(probe.wins, 1);
    EXPECT_FALSE(GameManager::Instance().ExecuteGame());
}

}  // namespace
}  // namespace ks
