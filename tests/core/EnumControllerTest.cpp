// The game's vocabulary: every enumeration keeps its exact values and names, the registry knows them by
// name and by integer, descriptions fall back to names, and interfaces are found on objects.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "core/EnumController.h"
#include "core/EnumExtension.h"
#include "core/Interfaces.h"
#include "engine/assets/TypeRegistry.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// The names of E in value order, joined with spaces.
template <NamedEnum E>
std::string JoinedNames() {
    std::string out;
    for (int i = 0; i < EnumCount<E>(); ++i) {
        if (i) out += ' ';
        out += EnumName(static_cast<E>(i));
    }
    return out;
}

template <NamedEnum E>
std::function<std::string()> Names() {
    return [] { return JoinedNames<E>(); };
}

TEST(EnumControllerTest, EveryEnumerationHasItsNamesInValueOrder) {
    struct Case {
        const char* name;
        std::function<std::string()> names;
        const char* expected;
    };
    const Case cases[] = {
        {"PoolType", Names<PoolType>(),
         "Default PistolBullet GhostText MergableWeapon MergableOutfit BigBomb"},
        {"ParticleType", Names<ParticleType>(), "Confetti"},
        {"UpgradeType", Names<UpgradeType>(), "TestUpgrade"},
        {"CoverType", Names<CoverType>(), "LeftCover RightCover ShortWall Uncovered"},
        {"PlayerState", Names<PlayerState>(), "ThirdPerson FirstPerson Cover"},
        {"EnemySpawnGroupType", Names<EnemySpawnGroupType>(), "BikerGang Cartel"},
        {"EnemySpawnType", Names<EnemySpawnType>(), "V1 V2 V3 V4 V5 Boss SuicideBomber"},
        {"EnemyMovementState", Names<EnemyMovementState>(), "IdleWaiting WaitingPlayer WaitingOnFoot"},
        {"BulletType", Names<BulletType>(), "FromPlayer FromEnemy"},
        {"GunType", Names<GunType>(), "Pistol Shotgun SMG Riffle HandWeapon"},
        {"GunFireType", Names<GunFireType>(), "Single SemiAuto Auto"},
        {"GunModelType", Names<GunModelType>(), "Pistol1 Pistol2 Shotgun SMG AK47 M4 Knife Bat"},
        {"OutFitModelType", Names<OutFitModelType>(), "Level1 Level2 Level3 Level4 Level5 Level6 Level7"},
        {"MergableType", Names<MergableType>(), "Weapon Outfit"},
        {"SlotType", Names<SlotType>(), "Merge Equip"},
        {"BodyPartType", Names<BodyPartType>(),
         "Head Hips MiddleSpine LeftArm LeftForeArm RightArm RightForeArm LeftUpLeg LeftLeg RightUpLeg "
         "RightLeg"},
        {"SettingButtonType", Names<SettingButtonType>(), "Vibration Sound"},
        {"GameEndType", Names<GameEndType>(), "GameWin GameFail"},
        {"ButtonType", Names<ButtonType>(), "Next Retry"},
        {"MainAnimations", Names<MainAnimations>(),
         "CoverWait LowerCoverIdle CoverShooting LowerWallCoverShooting Idle Shooting Run Aiming HitReaction "
         "KneelingIdle KneelingFire KneelingUp Reloading FirstPersonIdle FirstPersonShooting HeadHitReaction "
         "HipsHitReaction SpineHitReaction RightUpperLegHitReaction LeftUpperLegHitReaction "
         "RightLegHitReaction "
         "LeftLegHitReaction RightArmHitReaction LeftArmHitReaction RightElbowHitReaction "
         "LeftElbowHitReaction "
         "Driving CarOut"},
        {"AnimationType", Names<AnimationType>(),
         "PistolCoverWait RifleCoverWait PistolLowerWallCoverIdle CoverShootingPistol LowerWallCoverShooting "
         "PistolIdle PistolShooting PistolRun PistolAimingIdle PistolHitReaction PistolKneelingIdle "
         "RifleIdle "
         "RifleAimingIdle FiringRifle RifleReloading RifleRun RifleRunningReload WalkAndFiringRifle "
         "RifleHitReaction FiringRifle2 FirstPersonPistolIdle FirstPersonPistolShooting FirstPersonRifleIdle "
         "FirstPersonFiringRifle CoverShootingRifle PistolHeadHitReaction PistolHipsHitReaction "
         "PistolSpineHitReaction PistolRightUpperLegHitReaction PistolLeftUpperLegHitReaction "
         "PistolRightLegHitReaction PistolLeftLegHitReaction PistolRightArmHitReaction "
         "PistolLeftArmHitReaction "
         "PistolRightElbowHitReaction PistolLeftElbowHitReaction RifleHeadHitReaction RifleHipsHitReaction "
         "RifleSpineHitReaction RifleRightUpperLegHitReaction RifleLeftUpperLegHitReaction "
         "RifleRightLegHitReaction RifleLeftLegHitReaction RifleRightArmHitReaction RifleLeftArmHitReaction "
         "RifleRightElbowHitReaction RifleLeftElbowHitReaction PistolKneelingFire RifleKneelingIdle "
         "RifleKneelingFire PistolKneelingUp RifleKneelingUp PistolReloading Driving CarOut "
         "RifleLowerWallCoverIdle KnifeIdle KnifeRunning KnifeAiming KnifeAttack KnifeHeadHitReaction "
         "KnifeHipsHitReaction KnifeSpineHitReaction KnifeRightUpperLegHitReaction "
         "KnifeLeftUpperLegHitReaction "
         "KnifeRightLegHitReaction KnifeLeftLegHitReaction KnifeRightArmHitReaction KnifeLeftArmHitReaction "
         "KnifeRightElbowHitReaction KnifeLeftElbowHitReaction"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.names(), c.expected);
    }
}

TEST(EnumControllerTest, ValuesThatArePersistedOrComparedKeepTheirIntegers) {
    EXPECT_EQ(static_cast<int32_t>(MergableType::Weapon), 0);
    EXPECT_EQ(static_cast<int32_t>(MergableType::Outfit), 1);
    EXPECT_EQ(static_cast<int32_t>(GunModelType::Bat), 7);
    EXPECT_EQ(static_cast<int32_t>(OutFitModelType::Level7), 6);
    EXPECT_EQ(static_cast<int32_t>(BodyPartType::RightLeg), 10);
    EXPECT_EQ(static_cast<int32_t>(MainAnimations::CarOut), 27);
    EXPECT_EQ(static_cast<int32_t>(AnimationType::KnifeLeftElbowHitReaction), 70);
    static_assert(sizeof(AnimationType) == 4 && std::is_signed_v<std::underlying_type_t<AnimationType>>);
    EXPECT_EQ(EnumName(static_cast<PoolType>(6)), "") << "a value past the table has no name";
    EXPECT_EQ(EnumName(static_cast<PoolType>(-1)), "");
}

TEST(EnumControllerTest, RegisteredEnumerationsReadByNameAndByInteger) {
    test::GameFixture game;
    const EnumInfo* info = TypeRegistry::Instance().FindEnum(typeid(MergableType));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->name, "MergableType");
    ASSERT_NE(info->NameOf(1), nullptr);
    EXPECT_EQ(*info->NameOf(1), "Outfit");
    int value = -1;
    EXPECT_TRUE(info->ValueOf("Outfit", value));
    EXPECT_EQ(value, 1);

    const EnumInfo* animations = TypeRegistry::Instance().FindEnum(typeid(AnimationType));
    ASSERT_NE(animations, nullptr);
    EXPECT_EQ(animations->values.size(), 71u);
    ASSERT_NE(TypeRegistry::Instance().FindEnum(typeid(GameEndType)), nullptr);
    ASSERT_NE(TypeRegistry::Instance().FindEnum(typeid(ButtonType)), nullptr);
}

TEST(EnumControllerTest, DescriptionIsTheDeclaredTextElseTheName) {
    EXPECT_EQ(EnumExtension::ToDescription(UpgradeType::TestUpgrade), "Test Upgrade");
    EXPECT_EQ(EnumExtension::ToDescription(GunType::Riffle), "Riffle");
    EXPECT_EQ(EnumExtension::ToDescription(PoolType::MergableOutfit), "MergableOutfit");
    EXPECT_EQ(EnumExtension::GetLastValue<GunModelType>(), GunModelType::Bat);
    EXPECT_EQ(EnumExtension::GetLenght<BodyPartType>(), 11);
}

class Target : public Component, public IFireable {
public:
    float taken = 0.f;
    void OnInteractBullet(Transform&, float damage) override { taken += damage; }
};

TEST(EnumControllerTest, InterfacesAreFoundOnObjectsAndHeldWeakly) {
    test::GameFixture game;
    Scene& scene = game.NewScene();
    GameObject& wall = scene.CreateGameObject("Wall");
    GameObject& enemy = scene.CreateGameObject("Enemy");
    enemy.AddComponent<Target>();

    EXPECT_EQ(wall.GetComponent<IFireable>(), nullptr) << "an object without the interface yields none";
    IFireable* fireable = enemy.GetComponent<IFireable>();
    ASSERT_NE(fireable, nullptr);
    fireable->OnInteractBullet(wall.transform(), 25.f);
    EXPECT_FLOAT_EQ(enemy.GetComponent<Target>()->taken, 25.f);

    Ref<IFireable> held(fireable);
    scene.DestroyImmediate(enemy);
    EXPECT_FALSE(held) << "a held interface resolves to none once its object is gone";
}

}  // namespace
}  // namespace ks
