// The level list: ordering the level assets, creating the level for the stored level number, removing
// leftover levels, the warnings, and the level root handing the route to the player.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "enemies/EnemyBase.h"
#include "levels/CoverWall.h"
#include "levels/LevelController.h"
#include "levels/LevelManager.h"
#include "levels/ZelmManagers.h"
#include "persistence/PrefManager.h"
#include "tests/levels/LevelTestSupport.h"

namespace ks {
namespace {

using levels_test::TempAssets;

// A level template: start point, camera, two covers, three enemies of which one is inactive.
std::string LevelTemplate(const std::string& name) {
    // The root's pose (x 5, z 2, turned by 90 degrees) is not the identity, so a level created at
    // the origin is noticed. The cover list names Second before First, the reverse of the
    // hierarchy, which tells the authored order from the child order. With E3 inactive the enemy
    // count is 2.
    return R"({
        "name": ")" +
           name + R"(",
        "position": [5, 0, 2],
        "rotation": [0, 90, 0],
        "components": [{"type": "LevelController",
                        "playerStartPoint": {"ref": "Start"},
                        "levelCamera": {"ref": "Level Camera"},
                        "coverWalls": [{"ref": "Covers/Second"}, {"ref": "Covers/First"}]}],
        "children": [
            {"name": "Start"},
            {"name": "Level Camera"},
            {"name": "Covers", "children": [
                {"name": "First", "components": [{"type": "CoverWall", "coverType": "LeftCover"}]},
                {"name": "Second", "components": [{"type": "CoverWall", "coverType": "ShortWall"}]}]},
            {"name": "Enemies", "children": [
                {"name": "E1", "components": [{"type": "Enemy"}]},
                {"name": "E2", "components": [{"type": "EnemyBoss"}]},
                {"name": "E3", "active": false, "components": [{"type": "Enemy"}]}]}
        ]})";
}

// An empty prefab writes null for levelPrefab, which gives a level entry without a template.
std::string Scriptable(const std::string& prefab) {
    return R"({"type": "LevelScriptable", "fields": {"levelPrefab": )" +
           (prefab.empty() ? std::string("null") : R"({"asset": ")" + prefab + R"("})") + "}}";
}

// A list of levels "Level 1", "Level 2", "Level 10" in a temporary asset folder.
class LevelManagerTest : public test::GameTest {
protected:
    // Each "Level n" points at its own "Room n", so the name of the created root tells which entry
    // was chosen. If the asset root cannot be switched, the fatal check keeps the test body from
    // running against other assets.
    void SetUp() override {
        levels_test::RegisterLevelTestTypes();
        for (const char* n : {"1", "2", "10"}) {
            assets.Write(std::string("Levels/Level ") + n + ".asset.json",
                         Scriptable(std::string("rooms/Room ") + n));
            assets.Write(std::string("rooms/Room ") + n + ".template.json",
                         LevelTemplate(std::string("Room ") + n));
        }
        ASSERT_TRUE(AssetDatabase::SetRoot(assets.Path()));
    }
    // The asset root outlives the fixture, so the next test would otherwise look in this test's
    // folder.
    void TearDown() override { AssetDatabase::SetRoot(levels_test::RepositoryAssets()); }

    // The ordered list as the authoring step builds it.
    LevelManager FoundLevels(int loopStart = 0) {
        // FindLevels fills the entries and the count but leaves the loop start alone. The list is
        // returned by value, so each caller works on its own list and not on a loaded asset.
        LevelManager list;
        list.loopStartLevelIndex = loopStart;
        list.FindLevels();
        return list;
    }

    // The search skips inactive objects, so levels that are switched off while they wait for
    // removal do not appear in the result.
    std::vector<LevelController*> LevelsInScene() {
        return game.ActiveScene().FindObjectsOfType<LevelController>();
    }

    TempAssets assets;
};

TEST_F(LevelManagerTest, FindLevelsOrdersByTheNumberInTheNameKeepingLoadOrderForEqualNumbers) {
    // "Level 2b" and "Level 2" both give the number 2, so their load order decides: the one in
    // Extra comes first by path and must stay first. "Boss" has no digits, counts as 0 and leads
    // the list.
    assets.Write("Levels/Extra/Level 2b.asset.json", Scriptable(""));
    assets.Write("Levels/Boss.asset.json", Scriptable(""));
    // Another kind of data asset in the folder is not a level.
    assets.Write("Levels/List.asset.json", R"({"type": "LevelManager", "fields": {}})");

    const LevelManager list = FoundLevels();
    std::vector<std::string> paths;
    for (const auto& level : list.scriptables) paths.push_back(level.Path());
    // Path order loads "Boss", "Extra/Level 2b", "Level 1", "Level 10", "Level 2".
    const std::vector<std::string> expected = {"Levels/Boss", "Levels/Level 1", "Levels/Extra/Level 2b",
                                               "Levels/Level 2", "Levels/Level 10"};
    EXPECT_EQ(paths, expected);
    // Three levels from SetUp plus the two added here; the LevelManager asset is left out. A level
    // without a template still counts.
    EXPECT_EQ(list.levelsCount, 5);
}

// With N = 3, number 4 is the first past the end and takes index 1 + loop start: 2 for loop start
// 1, and 1 for loop start 0. Number 6 gets no index from the rule, so the loop start itself, 1, is
// used.
TEST_F(LevelManagerTest, CreatesTheLevelForTheStoredNumberAtTheTemplatesOwnPose) {
    struct Case {
        const char* name;
        int storedLevel;
        int loopStart;
        int expectedIndex;
        const char* expectedRoot;
    };
    // N = 3 levels: Level 1, Level 2, Level 10.
    const Case cases[] = {
        {"fresh installation", 1, 1, 0, "Room 1(Clone)"},
        {"the last level", 3, 1, 2, "Room 10(Clone)"},
        {"past the end, loop start 1", 4, 1, 2, "Room 10(Clone)"},
        {"past the end, loop start 0", 4, 0, 1, "Room 2(Clone)"},
        {"k = N starts the loop over at the loop start", 6, 1, 1, "Room 2(Clone)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene takes away the level made by the row before, and the cleared log allows the
        // exact comparison at the end of the row.
        game.NewScene();
        game.log.Clear();
        // Has to come before LevelManagerAwake, which chooses the level from this number.
        PrefManager::SetLevel(c.storedLevel);
        LevelManager list = FoundLevels(c.loopStart);

        list.LevelManagerAwake();

        EXPECT_EQ(list.activeLevelIndex, c.expectedIndex);
        const std::vector<LevelController*> levels = LevelsInScene();
        ASSERT_EQ(levels.size(), 1u);
        LevelController* controller = levels[0];
        EXPECT_EQ(controller->Name(), c.expectedRoot);
        EXPECT_EQ(controller->transform().Parent(), nullptr);
        EXPECT_NEAR(controller->transform().Position().x, 5.f, 1e-4f);
        EXPECT_NEAR(controller->transform().EulerAngles().y, 90.f, 1e-3f);
        EXPECT_EQ(list.LevelController(), controller);
        // Pointers are compared from here on: the controller and the list must both refer to the
        // very object held by the entry, not to an equal copy.
        const LevelScriptable* entry = list.scriptables[static_cast<size_t>(c.expectedIndex)].Get();
        EXPECT_EQ(controller->ActiveLevelScriptable(), entry);
        EXPECT_EQ(list.Level(), entry);
        EXPECT_EQ(PrefManager::GetLevel(), c.storedLevel) << "the stored number is never changed";

        const std::vector<std::string> infos = {"Level Loading", "Level Loading 2"};
        std::vector<std::string> logged;
        for (const auto& line : game.log.Lines()) logged.push_back(line.text);
        // Every logged line is compared, so an unexpected warning or error fails the row as well.
        EXPECT_EQ(logged, infos);
    }
}

TEST_F(LevelManagerTest, EachMissingPieceWarnsAndCreatesNoLevel) {
    assets.Write("Levels/Empty.asset.json", Scriptable(""));
    struct Case {
        const char* name;
        std::vector<std::string> list;
        int levelsCount;
        std::vector<std::string> expectedLines;  // information and warning lines, in order
    };
    const Case cases[] = {
        {"an empty list", {}, 0, {"Any LevelScriptable Couldnt Found On Resources"}},
        {"a count past the list's end",
         {"Levels/Level 1"},
         2,
         {"Level Loading", "LevelScriptable couldnt found, Level cant create"}},
        {"an unset entry", {""}, 1, {"Level Loading", "LevelScriptable couldnt found, Level cant create"}},
        {"an entry without a template",
         {"Levels/Empty"},
         1,
         {"Level Loading", "Prefab couldnt found on LevelScriptable, Level cant create"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.NewScene();
        game.log.Clear();
        // Number N selects index N - 1. In the second row that is index 1 with one entry in the
        // list, so a lookup guarded by the count alone would read past the end.
        PrefManager::SetLevel(c.levelsCount);  // the last entry, or 0 for the empty list
        LevelManager list;
        for (const std::string& path : c.list) list.scriptables.emplace_back(path);
        list.levelsCount = c.levelsCount;

        list.LevelManagerAwake();

        EXPECT_TRUE(LevelsInScene().empty());
        EXPECT_EQ(list.LevelController(), nullptr);
        std::vector<std::string> logged;
        // Error lines are left out of the comparison. The order of the others shows how far
        // loading got: the empty list stops before "Level Loading", the other rows after it.
        for (const auto& line : game.log.Lines())
            if (line.level != LogLevel::Error) logged.push_back(line.text);
        EXPECT_EQ(logged, c.expectedLines);
    }
}

TEST_F(LevelManagerTest, LeftoverLevelsInTheSceneAreRemovedAndNeverHandleStartLevel) {
    assets.Write("managers/Levels.asset.json", R"({"type": "LevelManager", "fields": {"levelsCount": 3,
        "scriptables": [{"asset": "Levels/Level 1"}, {"asset": "Levels/Level 2"}, {"asset": "Levels/Level 10"}]}})");
    // Selects Room 2. It has to be set before BuildScene, because the level is created while the
    // scene is being built.
    PrefManager::SetLevel(2);
    int routes = 0;
    // Counts the routes handed out by whichever level answers StartLevel, including a leftover
    // that is still subscribed.
    ActionManager::UpdatePlayerPath.Add(
        [&routes](Transform*, const std::vector<Ref<CoverWall>>&) { ++routes; });

    // One leftover wakes before the registry (and subscribes), the other is still asleep when removed.
    game.BuildScene(R"([
        {"name": "Old Level A", "components": [{"type": "LevelController"}]},
        {"name": "Managers", "components": [{"type": "ZelmManagers", "levelManager": {"asset": "managers/Levels"}}]},
        {"name": "Old Level B", "components": [{"type": "LevelController"}],
         "children": [{"name": "Enemy", "components": [{"type": "Enemy"}]}]}
    ])");

    // Both leftovers are counted, the one that had woken and the one that had not.
    EXPECT_EQ(game.log.Count(LogLevel::Info, "2 levels deleted!"), 1);
    std::vector<LevelController*> levels = LevelsInScene();
    ASSERT_EQ(levels.size(), 1u) << "the leftovers are inactive at once";
    EXPECT_EQ(levels[0]->Name(), "Room 2(Clone)");
    // These are E1 and E2 of the new level; counting the enemy below Old Level B as well would
    // give 3.
    EXPECT_EQ(levels[0]->TotalEnemyCount(), 2);
    // Removal is deferred, so the object can still be found by name until the next frame. It was
    // switched off before its turn to wake and must not wake afterwards.
    const GameObject* sleeper = game.ActiveScene().Find("Old Level B");
    ASSERT_NE(sleeper, nullptr);
    EXPECT_FALSE(sleeper->GetComponent<LevelController>()->HasAwoken());

    // The frame completes the removal. StartLevel is raised after it, so a subscription left
    // behind by Old Level A would show up as a second route.
    game.engine.Frame();
    EXPECT_EQ(game.ActiveScene().Find("Old Level A"), nullptr);
    EXPECT_EQ(game.ActiveScene().Find("Old Level B"), nullptr);
    ActionManager::StartLevel.Raise();
    EXPECT_EQ(routes, 1) << "only the created level hands out a route";
}

TEST_F(LevelManagerTest, StartLevelSwitchesTheLevelCameraOffAndHandsOverTheRoute) {
    PrefManager::SetLevel(1);
    game.NewScene();
    LevelManager list = FoundLevels();
    list.LevelManagerAwake();
    LevelController* level = list.LevelController();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->TotalEnemyCount(), 2) << "the inactive enemy is not counted";
    Transform* camera = level->transform().Find("Level Camera");
    ASSERT_NE(camera, nullptr);
    // The camera must be on at this point, otherwise the later check would not prove that
    // StartLevel switched it off.
    EXPECT_TRUE(camera->gameObject().ActiveSelf());

    Transform* start = nullptr;
    std::vector<CoverWall*> covers;
    int raises = 0;
    ActionManager::UpdatePlayerPath.Add([&](Transform* point, const std::vector<Ref<CoverWall>>& walls) {
        ++raises;
        start = point;
        // Keeps just the route from the latest raise, so a repeated raise shows in the counter and
        // not as doubled covers.
        covers.clear();
        for (const auto& wall : walls) covers.push_back(wall.Get());
    });
    ActionManager::StartLevel.Raise();

    EXPECT_EQ(raises, 1);
    EXPECT_FALSE(camera->gameObject().ActiveSelf());
    EXPECT_EQ(start, level->transform().Find("Start"));
    const std::vector<CoverWall*> expected = {
        level->transform().Find("Covers/Second")->gameObject().GetComponent<CoverWall>(),
        level->transform().Find("Covers/First")->gameObject().GetComponent<CoverWall>()};
    EXPECT_EQ(covers, expected) << "the authored running order, not the hierarchy order";
}

// The list does not belong to a scene, so its index and chosen entry outlive the load. The
// controller does belong to one, and the list must then give null instead of a dangling pointer.
// Stored number 2 is index 1.
TEST_F(LevelManagerTest, TheListKeepsItsLastChoiceAcrossSceneLoads) {
    PrefManager::SetLevel(2);
    game.NewScene();
    LevelManager list = FoundLevels();
    list.LevelManagerAwake();
    ASSERT_NE(list.LevelController(), nullptr);

    game.NewScene();
    EXPECT_EQ(list.LevelController(), nullptr) << "the controller went with its scene";
    EXPECT_EQ(list.activeLevelIndex, 1);
    EXPECT_EQ(list.Level(), list.scriptables[1].Get());
}

// SetLevel replaces the stored number, but SetMoney adds its argument to the stored amount: 30 +
// (-50) gives -20, with no floor at zero.
TEST_F(LevelManagerTest, SetLevelAndSetMoneyWriteThePreferences) {
    LevelManager list;
    PrefManager::SetMoney(30.f);
    list.SetLevel(7);
    list.SetMoney(-50);
    EXPECT_EQ(PrefManager::GetLevel(), 7);
    EXPECT_FLOAT_EQ(PrefManager::GetMoney(), -20.f);
}

}  // namespace
}  // namespace ks
