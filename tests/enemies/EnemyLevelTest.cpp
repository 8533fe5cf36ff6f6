// A level as an author writes it: the bundled enemy templates dropped under a wave with their cover walls
// in the overrides, on the bundled registry, pools and guns. The fight starts, the rifleman runs to his
// cover and shoots the player, the bomber blows up at his, and the wave is cleared once the rifleman falls.
#include <gtest/gtest.h>

#include <string>

#include "core/GameManager.h"
#include "core/SceneObjectExtension.h"
#include "enemies/SuicideBomber.h"
#include "ragdoll/BodyPart.h"
#include "ragdoll/RagdollController.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

// Plays one authored level from start to win, using the bundled templates instead of the small
// test models. The scene text holds the managers, the pools, the player and a wave of two enemies,
// each tied to its cover by a path reference. The test raises GameStart, waits for the bomber to
// go off, lets the rifleman fire, then shoots him until he dies. The win is counted through
// GameWin, which must stay silent while either enemy stands.
constexpr const char* kLevel = R"([
    {"name": "Managers", "components": [{"type": "ZelmManagers", "prefabManger": {"asset": "managers/PrefabManager"}}]},
    {"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
        {"poolType": "PistolBullet", "startingCreateCount": 10, "prefabs": [{"asset": "templates/pool/Bullet"}]},
        {"poolType": "GhostText", "startingCreateCount": 2, "prefabs": [{"asset": "templates/pool/GhostText"}]},
        {"poolType": "BigBomb", "startingCreateCount": 2, "prefabs": [{"asset": "templates/pool/BigBomb"}]}]}]},
    {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [80, 1, 80]}]},
    {"name": "Player", "position": [0, 0, 12],
     "components": [{"type": "BoxCollider", "center": [0, 1, 0], "size": [1.2, 1.8, 0.6]}, {"type": "PlayerProbe"}]},
    {"name": "Level", "children": [
        {"name": "Waves", "components": [{"type": "WaveManager"}], "children": [
            {"name": "Wave 1", "components": [{"type": "EnemyWave"}], "children": [
                {"template": "templates/enemies/Enemy", "name": "Rifleman",
                 "override": {"Enemy": {"groupType": "Cartel", "enemyType": "V2", "armorActive": true},
                              "EnemyMovement": {"coverWalls": [{"ref": "Level/Covers/Cover 1"}]}}},
                {"template": "templates/enemies/SuicideBomber", "name": "Bomber", "position": [8, 0, 0],
                 "override": {"EnemyMovement": {"coverWalls": [{"ref": "Level/Covers/Cover 2"}]}}}
            ]}
        ]},
        {"name": "Covers", "children": [
            {"name": "Cover 1", "components": [{"type": "CoverWall", "coverType": "Uncovered",
                "pathPoints": [{"ref": "Level/Covers/Cover 1/Point"}]}], "children": [{"name": "Point", "position": [0, 0, 4]}]},
            {"name": "Cover 2", "components": [{"type": "CoverWall", "coverType": "LeftCover",
                "pathPoints": [{"ref": "Level/Covers/Cover 2/Point"}]}], "children": [{"name": "Point", "position": [8, 0, 3]}]}
        ]}
    ]}
])";

// The scene is loaded directly and not through Build(), so startTime and waveClears stay at zero
// and the test adds its own player lookup.
class EnemyLevelTest : public enemies_test::EnemyTest {};

TEST_F(EnemyLevelTest, AnAuthoredWaveOfBundledEnemiesFightsAndIsClearedWhenTheyFall) {
    game.BuildScene(kLevel);
    Transform* player = &game.ActiveScene().Find("Player")->transform();
    // The enemies find their target through this hub query, so it has to be answered before the
    // first frame.
    ActionManager::GetPlayerTransform.Add([player] { return player; });
    int wins = 0;
    // One frame runs before the start is raised, in the same order as Build(), so the scene is up
    // before the fight begins.
    game.engine.Frame();
    GameManager::Instance().GameWin.Add(*player, [&wins] { ++wins; });
    GameManager::Instance().GameStart.Raise();

    EnemyBase& rifleman = *game.ActiveScene().Find("Level/Waves/Wave 1/Rifleman")->GetComponent<EnemyBase>();
    auto& bomber = *game.ActiveScene().Find("Level/Waves/Wave 1/Bomber")->GetComponent<SuicideBomber>();
    ASSERT_NE(rifleman.Model(), nullptr) << "the model came from the registry";
    ASSERT_NE(rifleman.weaponController.Get(), nullptr) << "and the gun";
    game.engine.RunFor(0.1);
    // The override switches the armour on, which adds its 100 to the base 100. The bomber has no
    // such override.
    EXPECT_FLOAT_EQ(rifleman.Health(), 200.f) << "a hundred and the armour's hundred";

    // The bomber is deactivated by its blast and not destroyed, so the reference can still be read
    // afterwards.
    ASSERT_GT(RunUntil([&] { return !bomber.gameObject().ActiveSelf(); }, 5.0), 0.0) << "the bomber blew up";
    EXPECT_TRUE(bomber.Died());
    EXPECT_GT(HandOuts("BigBomb").size(), 0u);

    // Long enough for the run of four metres and many shots over the eight metres between the
    // cover point and the player.
    game.engine.RunFor(20.0);
    EXPECT_GT(Player().Total(), 0.f) << "the rifleman's shots reached the player";
    EXPECT_LT(Vector3::Distance(rifleman.transform().Position(), Vector3(0, 0, 4)), 1e-3f);
    // The bomber is already dead, but one living enemy keeps the wave open.
    EXPECT_EQ(wins, 0);

    // The head and the model are looked up once, before the shooting, so the same body is followed
    // through the death that detaches it. The loop below ends only when the rifleman reports his
    // death.
    Transform* head = SceneObjectExtension::FindDeepChild(rifleman.Model()->transform(), "mixamorig:Head");
    ASSERT_NE(head, nullptr);
    GameObject* model = rifleman.Model();
    while (!rifleman.Died()) head->gameObject().GetComponent<BodyPart>()->OnInteractBullet(*player, 40.f);
    EXPECT_TRUE(model->GetComponent<RagdollController>()->RagdollActive());
    // The win follows the cleared wave by a second, so 1.2 seconds covers the delay with a little
    // to spare.
    game.engine.RunFor(1.2);
    EXPECT_EQ(wins, 1) << "the wave is cleared and the level won a second later";
}

}  // namespace
}  // namespace ks
