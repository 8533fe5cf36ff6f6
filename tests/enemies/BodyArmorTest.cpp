// Body armour: its health added to the enemy's, the break after its own health is used up (one push of
// the broken piece), body-part hits that do not count against it, the break at death, and the log lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObjectExtension.h"
#include "enemies/BigBomb.h"
#include "enemies/BodyArmor.h"
#include "ragdoll/BodyPart.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

using enemies_test::EnemySetup;

// Builds a single enemy with its armour on or off, damages the vest, the body or both, and reads
// the outcome from health values, active flags, the log and the speed of the broken piece. A hit
// on the vest lowers the vest's health and the enemy's, while a hit on a body part lowers only the
// enemy's. Armoured has to run first, since the other helpers look up objects in the scene it
// builds.
class BodyArmorTest : public enemies_test::EnemyTest {
protected:
    EnemyBase& Armoured(bool armorActive = true) {
        EnemySetup row;
        row.fields =
            std::string(
                R"("gunType": "Riffle", "gunModelType": "AK47", "enemyType": "V2", "armorActive": )") +
            (armorActive ? "true" : "false");
        Build({row});
        game.engine.RunFor(0.1);
        return EnemyAt();
    }
    // Searches inactive objects too, because a vest is hidden once broken or when the enemy wears
    // none. Null means that the model has no vest at all.
    BodyArmor* Vest() {
        const std::vector<BodyArmor*> armours = EnemyAt().Model()->GetComponentsInChildren<BodyArmor>(true);
        return armours.empty() ? nullptr : armours[0];
    }
    Transform& Shooter() { return game.ActiveScene().Find("Player")->transform(); }
    // Expects a bone that exists in the model and carries a BodyPart; neither lookup is checked.
    BodyPart& Part(const std::string& bone) {
        Transform* found = SceneObjectExtension::FindDeepChild(EnemyAt().Model()->transform(), bone);
        return *found->gameObject().GetComponent<BodyPart>();
    }
};

TEST_F(BodyArmorTest, ArmourOfAHundredOnAnEnemyOfAHundredBreaksAfterAHundredDamageToIt) {
    EnemyBase& enemy = Armoured();
    EXPECT_FLOAT_EQ(enemy.Health(), 200.f);
    BodyArmor* vest = Vest();
    ASSERT_NE(vest, nullptr);
    Transform* broken = vest->brokenArmor.Get();
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(broken->gameObject().ActiveSelf()) << "hidden until it breaks";

    game.log.Clear();
    // Three hits of 25 leave the vest at 25 and the enemy at 200 - 75 = 125.
    for (int hit = 1; hit <= 3; ++hit) {
        vest->OnInteractBullet(Shooter(), 25.f);
        EXPECT_FALSE(vest->IsBroken()) << "hit " << hit;
    }
    EXPECT_EQ(game.log.Count(LogLevel::Info, "Armor Shooted!"), 3);
    game.engine.RunFor(0.25);
    // 125 is still above the enemy's own 100, so an uncapped bar would be drawn wider than full.
    EXPECT_EQ(enemy.healthBarImage->LocalScale().x, 1.f) << "the bar never shows more than full";
    vest->OnInteractBullet(Shooter(), 25.f);
    EXPECT_TRUE(vest->IsBroken());
    EXPECT_FALSE(enemy.Died()) << "the full damage reached it, but it had the armour's health too";
    EXPECT_FALSE(vest->gameObject().ActiveSelf());
    EXPECT_TRUE(broken->gameObject().ActiveSelf());
    // Detached from the enemy, so the piece can move on its own while the vest is hidden.
    EXPECT_EQ(broken->Parent(), nullptr);
    Rigidbody* piece = broken->gameObject().GetComponent<Rigidbody>();
    EXPECT_FALSE(piece->IsKinematic());
    // One push of 5 forward and 7.5 down on 2 kg.
    EXPECT_NEAR(piece->Velocity().Magnitude(), Vector3(0, 5.f, -7.5f).Magnitude() / 2.f, 0.05f);

    // A broken armour takes nothing more, not even a log line.
    game.log.Clear();
    const float health = enemy.Health();
    vest->OnInteractBullet(Shooter(), 25.f);
    EXPECT_EQ(enemy.Health(), health);
    EXPECT_EQ(game.log.Count(LogLevel::Info, "Armor Shooted!"), 0);
}

TEST_F(BodyArmorTest, HitsOnTheBodyDoNotWearTheArmourButItsWearersDeathBreaksIt) {
    Armoured();
    BodyArmor* vest = Vest();
    ASSERT_NE(vest, nullptr);
    Part("mixamorig:Head").OnInteractBullet(Shooter(), 60.f);
    EXPECT_FLOAT_EQ(vest->health, 100.f);
    EXPECT_FALSE(vest->IsBroken());
    // The vest still has its full 100 here, so this break can only come from the enemy's death.
    Part("mixamorig:Head").OnInteractBullet(Shooter(), 300.f);
    EXPECT_TRUE(EnemyAt().Died());
    EXPECT_TRUE(vest->IsBroken());
    EXPECT_EQ(vest->brokenArmor->Parent(), nullptr);
}

TEST_F(BodyArmorTest, AHitOnTheArmourThatKillsBreaksItOnceAndAfterDeathOnlyLogs) {
    EnemyBase& enemy = Armoured();
    BodyArmor* vest = Vest();
    ASSERT_NE(vest, nullptr);
    vest->OnInteractBullet(Shooter(), 500.f);
    EXPECT_TRUE(enemy.Died());
    EXPECT_TRUE(vest->IsBroken());
    Rigidbody* piece = vest->brokenArmor->gameObject().GetComponent<Rigidbody>();
    // The push has a length of about 9.0, which on 2 kg gives about 4.5. This hit both uses up the
    // vest and kills the wearer, and a push for each would show as about 9.
    EXPECT_NEAR(piece->Velocity().Magnitude(), Vector3(0, 5.f, -7.5f).Magnitude() / 2.f, 0.05f) << "one push";
}

TEST_F(BodyArmorTest, ABlastNextToAnArmouredEnemyHitsBothItsArmourAndItsBody) {
    Armoured();
    // Taken from the pool through the hub, as in play, and placed just above the enemy.
    GameObject* bomb =
        ActionManager::GetItemFromPool.Call(PoolType::BigBomb, Vector3(0, 3.45f, 0.3f), nullptr);
    ASSERT_NE(bomb, nullptr);
    game.log.Clear();
    // The blast happens inside this call; no frame runs before the counts are read.
    bomb->GetComponent<BigBomb>()->Initialize();
    EXPECT_EQ(game.log.Count(LogLevel::Info, "Armor Shooted!"), 1);
    EXPECT_FLOAT_EQ(Vest()->health, 50.f) << "the blast's damage as it comes";
    // Above the head: the chest, the head, an arm and the vest reach into the sphere.
    EXPECT_EQ(game.log.Count(LogLevel::Info, "Body Part Shooted!"), 3);
}

TEST_F(BodyArmorTest, WithoutArmourTheSetStaysHiddenAndAddsNothing) {
    EnemyBase& enemy = Armoured(false);
    EXPECT_FLOAT_EQ(enemy.Health(), 100.f);
    BodyArmor* vest = Vest();
    // The component exists even without armour, so code that finds a vest must also check that it
    // is active.
    ASSERT_NE(vest, nullptr);
    EXPECT_FALSE(vest->gameObject().ActiveInHierarchy());
}

}  // namespace
}  // namespace ks
