// Waves: one after another from the fight's start, the win one second after the last clear, the boss
// rules, repeated starts, inactive objects, and a level without waves.
#include <gtest/gtest.h>

#include <vector>

#include "core/GameManager.h"
#include "levels/EnemyWave.h"
#include "levels/WaveManager.h"
#include "tests/levels/LevelTestSupport.h"

namespace ks {
namespace {

using levels_test::OutcomeProbe;
using levels_test::TestBoss;
using levels_test::TestEnemy;

// A level built in code: "Level/Waves/Wave <i>/Enemy <j>", a probe, and the fight started on demand.
class WaveManagerTest : public test::GameTest {
protected:
    void Build(const std::vector<int>& waveSizes) {
        Scene& scene = game.NewScene();
        GameObject& level = scene.CreateGameObject("Level");
        GameObject& managerObject = scene.CreateGameObject("Waves", &level.transform());
        manager = &managerObject.AddComponent<WaveManager>();
        for (size_t w = 0; w < waveSizes.size(); ++w) {
            GameObject& waveObject =
                scene.CreateGameObject("Wave " + std::to_string(w), &managerObject.transform());
            waves.push_back(&waveObject.AddComponent<EnemyWave>());
            enemies.emplace_back();
            for (int e = 0; e < waveSizes[w]; ++e)
                enemies.back().push_back(&AddEnemy<TestEnemy>(w, "Enemy " + std::to_string(e)));
        }
        probe = &scene.CreateGameObject("Probe").AddComponent<OutcomeProbe>();
    }

    template <class T>
    T& AddEnemy(size_t wave, const std::string& name) {
        Scene& scene = game.ActiveScene();
        return scene.CreateGameObject(name, &waves[wave]->transform()).AddComponent<T>();
    }

    // Runs the start steps, listens, and raises GameStart.
    void StartFight() {
        game.engine.Frame();
        probe->Listen();
        GameManager::Instance().GameStart.Raise();
    }

    std::vector<int> InitCounts(size_t wave) const {
        std::vector<int> counts;
        for (const TestEnemy* e : enemies[wave]) counts.push_back(e->initializeCount);
        return counts;
    }

    WaveManager* manager = nullptr;
    std::vector<EnemyWave*> waves;
    std::vector<std::vector<TestEnemy*>> enemies;
    OutcomeProbe* probe = nullptr;
};

TEST_F(WaveManagerTest, ThreeWavesRunOneAfterAnotherAndTheWinComesOneSecondAfterTheLast) {
    Build({2, 1, 2});
    StartFight();
    EXPECT_EQ(InitCounts(0), (std::vector<int>{1, 1}));
    EXPECT_EQ(InitCounts(1), (std::vector<int>{0}));
    EXPECT_EQ(manager->enemyWaves.size(), 3u);

    enemies[0][0]->Kill();
    EXPECT_TRUE(probe->clears.empty()) << "a report while others live raises nothing";
    EXPECT_FALSE(waves[0]->waveComplated);
    EXPECT_EQ(InitCounts(1), (std::vector<int>{0}));

    enemies[0][1]->Kill();
    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0]}));
    EXPECT_TRUE(waves[0]->waveComplated);
    EXPECT_EQ(InitCounts(1), (std::vector<int>{1}));
    EXPECT_EQ(waves[1]->waveIndex, 1);
    EXPECT_EQ(waves[1]->waveManager.Get(), manager);

    enemies[1][0]->Kill();
    EXPECT_EQ(InitCounts(2), (std::vector<int>{1, 1}));
    EXPECT_EQ(waves[2]->waveIndex, 2);
    enemies[2][0]->Kill();
    EXPECT_TRUE(probe->aims.empty());
    enemies[2][1]->Kill();

    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0], waves[1], waves[2]}));
    EXPECT_EQ(probe->aims, (std::vector<bool>{false})) << "the aim is released at once";
    EXPECT_EQ(probe->wins, 0);
    game.engine.RunFor(0.95);
    EXPECT_EQ(probe->wins, 0);
    EXPECT_TRUE(GameManager::Instance().ExecuteGame());
    game.engine.RunFor(0.1);
    EXPECT_EQ(probe->wins, 1);
    EXPECT_FALSE(GameManager::Instance().ExecuteGame());
    game.engine.RunFor(2.0);
    EXPECT_EQ(probe->wins, 1);
}

TEST_F(WaveManagerTest, StartingAWaveTwiceInitialisesEachEnemyOnce) {
    Build({2, 3});
    StartFight();
    waves[0]->StartWave();
    waves[1]->StartWave();
    waves[1]->StartWave();
    EXPECT_EQ(InitCounts(0), (std::vector<int>{1, 1}));
    EXPECT_EQ(InitCounts(1), (std::vector<int>{1, 1, 1}));

    // The manager's own start of the second wave is ignored too.
    enemies[0][0]->Kill();
    enemies[0][1]->Kill();
    EXPECT_EQ(InitCounts(1), (std::vector<int>{1, 1, 1}));
}

TEST_F(WaveManagerTest, InactiveWavesAndEnemiesAreLeftOut) {
    Build({2, 1, 1});
    waves[1]->gameObject().SetActive(false);
    enemies[0][1]->gameObject().SetActive(false);
    StartFight();

    ASSERT_EQ(manager->enemyWaves.size(), 2u);
    EXPECT_EQ(manager->GetWaveIndex(waves[1]), -1);
    EXPECT_EQ(InitCounts(0), (std::vector<int>{1, 0}));
    enemies[0][0]->Kill();
    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0]})) << "the inactive enemy is not waited for";
    EXPECT_EQ(InitCounts(1), (std::vector<int>{0}));
    EXPECT_EQ(InitCounts(2), (std::vector<int>{1}));
    EXPECT_EQ(waves[2]->waveIndex, 1);
}

TEST_F(WaveManagerTest, AClearOfAWaveNotInTheListChangesNoWave) {
    Build({1, 1});
    GameObject& stray = game.ActiveScene().CreateGameObject("Stray Wave");
    EnemyWave& foreign = stray.AddComponent<EnemyWave>();

    game.engine.Frame();
    probe->Listen();
    ActionManager::WaveClear.Raise(&foreign);  // before the fight: no wave of this manager was cleared
    GameManager::Instance().GameStart.Raise();
    ActionManager::WaveClear.Raise(
        &foreign);  // during it: index -1 restarts the first wave, which ignores it

    EXPECT_EQ(InitCounts(0), (std::vector<int>{1}));
    EXPECT_EQ(InitCounts(1), (std::vector<int>{0}));
    game.engine.RunFor(1.5);
    EXPECT_TRUE(probe->aims.empty());
    EXPECT_EQ(probe->wins, 0);
}

TEST_F(WaveManagerTest, ABossSpanningWavesClearsThemByItsStepsButHoldsTheWinWhileItLives) {
    Build({1, 1});
    TestBoss& boss = AddEnemy<TestBoss>(0, "Boss");
    StartFight();
    EXPECT_EQ(manager->enemyBoss.Get(), &boss);
    EXPECT_EQ(boss.initializeCount, 1);

    // The boss's step alone does not clear its wave while another enemy lives.
    boss.TakeStep();
    EXPECT_TRUE(probe->clears.empty());
    // With HealthIndex 1 > wave index 0 the boss counts as done: the other's death clears the wave.
    enemies[0][0]->Kill();
    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0]}));
    EXPECT_EQ(InitCounts(1), (std::vector<int>{1}));

    // A later step reported to the cleared wave raises its clear again; the next wave is not restarted.
    boss.TakeStep();
    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0], waves[0]}));
    EXPECT_EQ(InitCounts(1), (std::vector<int>{1}));

    // The last wave cleared while the boss lives: no aim release, no win.
    enemies[1][0]->Kill();
    EXPECT_EQ(probe->clears.back(), waves[1]);
    game.engine.RunFor(1.5);
    EXPECT_TRUE(probe->aims.empty());
    EXPECT_EQ(probe->wins, 0);

    // Its death reports to its own (first) wave, not the last; with every wave cleared it still ends the
    // level, once (a level that could never be won otherwise).
    boss.Kill();
    EXPECT_EQ(probe->clears.back(), waves[0]);
    EXPECT_EQ(probe->aims, (std::vector<bool>{false}));
    game.engine.RunFor(1.05);
    EXPECT_EQ(probe->wins, 1);
    waves[1]->EnemyDied(enemies[1][0]);
    game.engine.RunFor(1.5);
    EXPECT_EQ(probe->wins, 1) << "a late report wins nothing more";
}

TEST_F(WaveManagerTest, ABossBelowTheLastWaveWinsTheLevelByItsDeath) {
    Build({1, 1});
    TestBoss& boss = AddEnemy<TestBoss>(1, "Boss");
    StartFight();
    EXPECT_EQ(boss.initializeCount, 0) << "the boss belongs to the second wave";
    enemies[0][0]->Kill();
    EXPECT_EQ(boss.initializeCount, 1);

    enemies[1][0]->Kill();
    boss.TakeStep();  // HealthIndex 1 is not greater than the wave's index 1
    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0]}));
    boss.TakeStep();  // 2 > 1: the last wave is cleared, but the boss lives
    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0], waves[1]}));
    EXPECT_TRUE(probe->aims.empty());

    boss.Kill();
    EXPECT_EQ(probe->clears, (std::vector<EnemyWave*>{waves[0], waves[1], waves[1]}));
    EXPECT_EQ(probe->aims, (std::vector<bool>{false}));
    game.engine.RunFor(0.95);
    EXPECT_EQ(probe->wins, 0);
    game.engine.RunFor(0.1);
    EXPECT_EQ(probe->wins, 1);
}

TEST_F(WaveManagerTest, ABossDeadBeforeTheLastClearLetsTheLevelBeWonAsUsual) {
    Build({1, 1});
    TestBoss& boss = AddEnemy<TestBoss>(0, "Boss");
    StartFight();
    boss.Kill();
    EXPECT_TRUE(probe->clears.empty());
    enemies[0][0]->Kill();
    enemies[1][0]->Kill();
    EXPECT_EQ(probe->aims, (std::vector<bool>{false}));
    game.engine.RunFor(1.05);
    EXPECT_EQ(probe->wins, 1);
}

TEST_F(WaveManagerTest, AManagerWithoutWavesWarnsAndWinsOneSecondAfterTheStart) {
    Build({});
    StartFight();
    EXPECT_EQ(
        game.log.Count(LogLevel::Warning,
                       "WaveManager \"Level/Waves\" has no active EnemyWave below it; the level is won one "
                       "second after the fight starts"),
        1);
    EXPECT_EQ(probe->aims, (std::vector<bool>{false}));
    game.engine.RunFor(0.95);
    EXPECT_EQ(probe->wins, 0);
    game.engine.RunFor(0.1);
    EXPECT_EQ(probe->wins, 1);
}

TEST_F(WaveManagerTest, TheDelayedWinCallsTheHandlersSubscribedWhenTheLastWaveWasCleared) {
    Build({1});
    StartFight();
    enemies[0][0]->Kill();
    OutcomeProbe& late = game.ActiveScene().CreateGameObject("Late").AddComponent<OutcomeProbe>();
    GameManager::Instance().GameWin.Add(late, &OutcomeProbe::OnGameWin);
    game.engine.RunFor(1.05);
    EXPECT_EQ(probe->wins, 1);
    EXPECT_EQ(late.wins, 0);
}

}  // namespace
}  // namespace ks
