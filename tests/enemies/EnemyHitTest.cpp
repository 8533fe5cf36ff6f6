// Hits and death: the damage's variance and its number, the health bar, and the death in its order (path
// stopped, gun dropped, model detached, wave told, ragdoll on, root off), with the kill counted once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SceneObjectExtension.h"
#include "enemies/GhostText.h"
#include "engine/tween/Tween.h"
#include "player/WeaponController.h"
#include "ragdoll/BodyPart.h"
#include "ragdoll/RagdollController.h"
#include "tests/enemies/EnemyTestSupport.h"

namespace ks {
namespace {

using enemies_test::CoverSetup;
using enemies_test::EnemySetup;

// Shoots one enemy through the body parts of its model and checks health, damage number, health
// bar and death. Part() finds the bone's BodyPart, whose OnInteractBullet leads to the enemy's hit
// handling, while Shooter() stands in for the bullet's transform. CountKill is installed as a
// plain function pointer in the player link, so its count lives in this global and the death test
// zeroes it first. Enemies start with 100 health here, and the damages are chosen around that
// figure.
int killsCounted = 0;
void CountKill(Transform& /*player*/) {
    ++killsCounted;
}

class EnemyHitTest : public enemies_test::EnemyTest {
protected:
    BodyPart& Part(const std::string& bone) {
        Transform* found = SceneObjectExtension::FindDeepChild(EnemyAt().Model()->transform(), bone);
        EXPECT_NE(found, nullptr) << bone;
        return *found->gameObject().GetComponent<BodyPart>();
    }
    Transform& Shooter() { return game.ActiveScene().Find("Player")->transform(); }
    static const GhostText* ShownNumber(Scene& scene) {
        // Returns the first number found, so a caller must let an earlier one go back to its pool
        // before the next hit.
        for (const GhostText* ghost : scene.FindObjectsOfType<GhostText>()) return ghost;
        return nullptr;
    }
};

TEST_F(EnemyHitTest, AHitRemovesItsDamageGiveOrTakeFiveAndTheNumberShowsWhatWasRemoved) {
    struct Case {
        const char* name;
        float damage;
    };
    // All three hits land on the same enemy. At the most they remove 15, 7 and 65, 87 in all, so
    // it survives with at least 13 of its 100.
    const std::vector<Case> cases = {{"ten", 10.f}, {"below the variance", 2.f}, {"a big one", 60.f}};
    Build({EnemySetup{}});
    game.engine.RunFor(0.1);
    EnemyBase& enemy = EnemyAt();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const float before = enemy.Health();
        Part("mixamorig:Spine1").OnInteractBullet(Shooter(), c.damage);
        const float removed = before - enemy.Health();
        EXPECT_GE(removed, c.damage - 5.f);
        EXPECT_LE(removed, c.damage + 5.f);
        const GhostText* number = ShownNumber(game.ActiveScene());
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->damageText->GetText(), GhostText::Format(removed));
        game.engine.RunFor(1.2);  // the number goes back to its pool
    }
}

TEST_F(EnemyHitTest, TheHealthBarIsHiddenUntilTheFirstHitAndFollowsTheHealth) {
    Build({EnemySetup{}});
    game.engine.RunFor(0.1);
    EnemyBase& enemy = EnemyAt();
    Transform& bar = *enemy.healthBarImage;
    EXPECT_FALSE(bar.gameObject().ActiveSelf());
    EXPECT_EQ(bar.LocalScale(), Vector3(1, 1, 1));
    Part("mixamorig:Head").OnInteractBullet(Shooter(), 40.f);
    EXPECT_TRUE(bar.gameObject().ActiveSelf());
    // The bar is read after a short wait rather than right after the hit. Its x scale is then the
    // health as a fraction of 100, so 60 health gives 0.6, while its height stays at 1.
    game.engine.RunFor(0.25);
    EXPECT_NEAR(bar.LocalScale().x, enemy.Health() / 100.f, 1e-4f);
    EXPECT_EQ(bar.LocalScale().y, 1.f);
}

TEST_F(EnemyHitTest, DeathDropsTheGunDetachesTheModelTellsTheWaveThenGoesLimpAndOff) {
    killsCounted = 0;
    PlayerLink::enemyKilled = &CountKill;
    Build({EnemySetup{}}, {CoverSetup{"Cover A", "Uncovered", {{0, 0, 10}}}});
    // After a second's wait the enemy runs at 5 m/s, so at 1.5 seconds it is about 2.5 m along its
    // 10 m path.
    game.engine.RunFor(1.5);  // on its way
    EnemyBase& enemy = EnemyAt();
    GameObject* model = enemy.Model();
    ASSERT_NE(model, nullptr);
    // Gun, model and ragdoll are fetched before the killing shot, because the death takes the gun
    // and the model out of the enemy's hierarchy.
    WeaponController* gun = enemy.weaponController.Get();
    ASSERT_NE(gun, nullptr);
    RagdollController* ragdoll = model->GetComponent<RagdollController>();

    // What the wave sees when it is told.
    struct AtReport {
        bool gunDropped, modelDetached, limp;
    };
    // A list rather than a flag, so that a second report of the same death would show in its size.
    std::vector<AtReport> reports;
    ActionManager::WaveClear.Add([&](EnemyWave*) {
        reports.push_back({gun->transform().Parent() == nullptr, model->transform().Parent() == nullptr,
                           ragdoll->RagdollActive()});
    });
    const Vector3 where = enemy.transform().Position();
    Part("mixamorig:Spine1").OnInteractBullet(Shooter(), 500.f);

    EXPECT_TRUE(enemy.Died());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].gunDropped);
    EXPECT_TRUE(reports[0].modelDetached);
    EXPECT_FALSE(reports[0].limp) << "the ragdoll comes on after the wave is told";
    EXPECT_TRUE(ragdoll->RagdollActive());
    EXPECT_FALSE(enemy.gameObject().ActiveSelf());
    EXPECT_TRUE(model->ActiveInHierarchy()) << "the body stays in the scene";
    EXPECT_EQ(killsCounted, 1);
    EXPECT_FALSE(Tween::IsTweening(TweenId(enemy.gameObject()))) << "the run is stopped";
    // Two seconds would be enough to finish the remaining 7.5 m, so an unchanged position proves
    // that the run really ended.
    game.engine.RunFor(2.0);
    EXPECT_EQ(enemy.transform().Position(), where);
    EXPECT_EQ(killsCounted, 1);
    EXPECT_EQ(waveClears, 1);
    // Shots at the body now only write the log line.
    game.log.Clear();
    // The log has just been emptied, so the line must come from this shot. Part() still reaches
    // the body because the enemy keeps its model pointer after detaching it.
    Part("mixamorig:Head").OnInteractBullet(Shooter(), 10.f);
    EXPECT_TRUE(game.log.Contains(LogLevel::Info, "Body Part Shooted!"));
    EXPECT_EQ(killsCounted, 1);
}

TEST_F(EnemyHitTest, AHitThatLeavesNoHealthKillsWhateverTheVariance) {
    Build({EnemySetup{}});
    game.engine.RunFor(0.1);
    EnemyBase& enemy = EnemyAt();
    bool died = false;
    // The variance takes at most 5 off, so 105 removes at least 100, the whole of the starting
    // health. Exactly zero left counts as dead too.
    enemy.Shooted(105.f, MainAnimations::HeadHitReaction, died);
    EXPECT_TRUE(died);
    EXPECT_TRUE(enemy.Died());
    EXPECT_LE(enemy.Health(), 0.f);
}

}  // namespace
}  // namespace ks
