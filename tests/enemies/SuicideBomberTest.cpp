// The suicide bomber: no gun and no attack; shot dead on the way it blows up once where it falls and
// never reaches its cover; at its cover it blows up, its own blast finishes it and sets off the second.
// A blast hurts what reaches within 2 m of it by 50.
#include <gtest/gtest.h>

#include <vector>

#include "core/SceneObjectExtension.h"
#include "enemies/BigBomb.h"
#include "enemies/SuicideBomber.h"
#include "ragdoll/BodyPart.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

using enemies_test::CoverSetup;
using enemies_test::EnemySetup;

int kills = 0;
void CountKill(Transform& /*player*/) {
    ++kills;
}

EnemySetup Bomber() {
    EnemySetup row;
    row.kind = "SuicideBomber";
    row.fields = R"("enemyType": "SuicideBomber")";
    return row;
}

class SuicideBomberTest : public enemies_test::EnemyTest {
protected:
    void SetUp() override {
        EnemyTest::SetUp();
        kills = 0;
        PlayerLink::enemyKilled = &CountKill;
    }
};

TEST_F(SuicideBomberTest, ShotDeadOnTheWayItBlowsUpOnceWhereItFalls) {
    struct Case {
        const char* name;
        Vector3 player;
        float damage;
    };
    const std::vector<Case> cases = {
        {"the player close by", {0, 0, 4}, 50.f},
        {"the player out of reach", {0, 0, 9}, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build({Bomber()}, {CoverSetup{"Cover A", "LeftCover", {{0, 0, 10}}}}, c.player);
        SuicideBomber& bomber = EnemyAt<SuicideBomber>();
        EXPECT_EQ(bomber.weaponController.Get(), nullptr) << "no gun";
        game.engine.RunFor(1.5);
        EXPECT_FALSE(bomber.attackRoutine.IsRunning());
        const Vector3 fell = bomber.transform().Position();
        ASSERT_GT(fell.z, 1.f) << "on its way";
        Transform* spine =
            SceneObjectExtension::FindDeepChild(bomber.Model()->transform(), "mixamorig:Spine1");
        spine->gameObject().GetComponent<BodyPart>()->OnInteractBullet(
            game.ActiveScene().Find("Player")->transform(), 500.f);
        EXPECT_TRUE(bomber.Died());
        EXPECT_FALSE(bomber.gameObject().ActiveSelf()) << "no body left";
        game.engine.RunFor(3.0);
        EXPECT_EQ(HandOuts("BigBomb").size(), 1u);
        EXPECT_EQ(bomber.transform().Position(), fell) << "never reaches its cover";
        EXPECT_EQ(Player().Total(), c.damage);
        EXPECT_EQ(waveClears, 1);
        EXPECT_EQ(kills, 1);
        waveClears = 0;
        kills = 0;
        game.trace.lines.clear();
    }
}

TEST_F(SuicideBomberTest, AtItsCoverItBlowsUpAndItsOwnBlastSetsOffTheSecond) {
    Build({Bomber()}, {CoverSetup{"Cover A", "LeftCover", {{0, 0, 5}}}}, {0, 0, 6});
    SuicideBomber& bomber = EnemyAt<SuicideBomber>();
    ASSERT_GT(RunUntil([&] { return !bomber.gameObject().ActiveSelf(); }), 0.0);
    EXPECT_TRUE(bomber.Died()) << "its own blast used up its health";
    EXPECT_EQ(HandOuts("BigBomb").size(), 2u);
    EXPECT_EQ(Player().damages, (std::vector<float>{50.f, 50.f})) << "struck by both blasts";
    EXPECT_EQ(waveClears, 1);
    EXPECT_EQ(kills, 0) << "it killed itself";
    game.engine.RunFor(1.0);
    EXPECT_EQ(HandOuts("BigBomb").size(), 2u);
}

TEST_F(SuicideBomberTest, ABlastStrikesAnEnemyOncePerPartInReachAndGoesBackToThePool) {
    Build({EnemySetup{}}, {CoverSetup{"Cover A", "Uncovered", {{0, 0, 0.1f}}}}, {0, 0, 20});
    game.engine.RunFor(0.2);
    EnemyBase& enemy = EnemyAt();
    GameObject* bomb = ActionManager::GetItemFromPool.Call(PoolType::BigBomb, Vector3(0, 0.5f, 0), nullptr);
    ASSERT_NE(bomb, nullptr);
    game.log.Clear();
    bomb->GetComponent<BigBomb>()->Initialize();
    // 11 parts within 2 m of the hips: the first hits use up the health, the rest find it dead.
    EXPECT_EQ(game.log.Count(LogLevel::Info, "Body Part Shooted!"), 11);
    EXPECT_TRUE(enemy.Died());
    EXPECT_TRUE(bomb->ActiveSelf());
    game.engine.RunFor(0.25);
    EXPECT_FALSE(bomb->ActiveSelf()) << "back in the pool 0.2 s later";
}

}  // namespace
}  // namespace ks
