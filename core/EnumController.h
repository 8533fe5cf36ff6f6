#pragma once
// EnumController: every enumeration of the game, with its exact integer values and its name table.
// Design notes:
// - The values matter, not only the names: they are written as integers into GameData.json
//   (MergableType), stored in assets, used as array indices (OutFitModelType) and compared as merge levels
//   (GunModelType, OutFitModelType). Every enumeration is a 32-bit signed integer, consecutive from 0.
// - Each enumeration is followed by its EnumNames table (same order as the values) and a check that the
//   table and the last value agree, so a value added without a name fails to compile.
// - GameEndType belongs to FinishController and ButtonType to GameEndButton; they are declared here at
//   namespace scope so that this header stays the one vocabulary unit, and those classes alias them
//   (`using GameEndType = ks::GameEndType;`), which keeps `FinishController::GameEndType` spelled as usual.

#include <array>
#include <cstdint>
#include <string_view>

#include "core/EnumTraits.h"

// Declares the name table of E; the names are listed in value order.
#define KS_ENUM_NAMES(E, ...)                                                         \
    template <>                                                                       \
    struct EnumNames<E> {                                                             \
        static constexpr std::string_view typeName = #E;                              \
        static constexpr auto names = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

namespace ks {

// Kinds of pooled objects; the names form the names of the pool's scene objects.
enum class PoolType : int32_t {
    Default = 0,
    PistolBullet = 1,
    GhostText = 2,
    MergableWeapon = 3,
    MergableOutfit = 4,
    BigBomb = 5,
};
KS_ENUM_NAMES(PoolType, "Default", "PistolBullet", "GhostText", "MergableWeapon", "MergableOutfit",
              "BigBomb");

// Kinds of pooled particle effects.
enum class ParticleType : int32_t { Confetti = 0 };
KS_ENUM_NAMES(ParticleType, "Confetti");

// Kinds of player upgrades.
enum class UpgradeType : int32_t { TestUpgrade = 0 };
KS_ENUM_NAMES(UpgradeType, "TestUpgrade");

template <>
struct EnumDescriptions<UpgradeType> {
    static constexpr std::string_view Of(UpgradeType value) {
        return value == UpgradeType::TestUpgrade ? std::string_view("Test Upgrade") : std::string_view();
    }
};

// The kind of a cover wall.
enum class CoverType : int32_t { LeftCover = 0, RightCover = 1, ShortWall = 2, Uncovered = 3 };
KS_ENUM_NAMES(CoverType, "LeftCover", "RightCover", "ShortWall", "Uncovered");

// The player's view state.
enum class PlayerState : int32_t { ThirdPerson = 0, FirstPerson = 1, Cover = 2 };
KS_ENUM_NAMES(PlayerState, "ThirdPerson", "FirstPerson", "Cover");

// The enemy faction whose models an enemy uses.
enum class EnemySpawnGroupType : int32_t { BikerGang = 0, Cartel = 1 };
KS_ENUM_NAMES(EnemySpawnGroupType, "BikerGang", "Cartel");

// The model within a faction.
enum class EnemySpawnType : int32_t { V1 = 0, V2 = 1, V3 = 2, V4 = 3, V5 = 4, Boss = 5, SuicideBomber = 6 };
KS_ENUM_NAMES(EnemySpawnType, "V1", "V2", "V3", "V4", "V5", "Boss", "SuicideBomber");

// Declared for enemy movement; nothing reads or writes it.
enum class EnemyMovementState : int32_t { IdleWaiting = 0, WaitingPlayer = 1, WaitingOnFoot = 2 };
KS_ENUM_NAMES(EnemyMovementState, "IdleWaiting", "WaitingPlayer", "WaitingOnFoot");

// The side that fired a bullet.
enum class BulletType : int32_t { FromPlayer = 0, FromEnemy = 1 };
KS_ENUM_NAMES(BulletType, "FromPlayer", "FromEnemy");

// The weapon class.
enum class GunType : int32_t { Pistol = 0, Shotgun = 1, SMG = 2, Riffle = 3, HandWeapon = 4 };
KS_ENUM_NAMES(GunType, "Pistol", "Shotgun", "SMG", "Riffle", "HandWeapon");

// The firing mode of a gun.
enum class GunFireType : int32_t { Single = 0, SemiAuto = 1, Auto = 2 };
KS_ENUM_NAMES(GunFireType, "Single", "SemiAuto", "Auto");

// The concrete gun model; also the merge level of a weapon item.
enum class GunModelType : int32_t {
    Pistol1 = 0,
    Pistol2 = 1,
    Shotgun = 2,
    SMG = 3,
    AK47 = 4,
    M4 = 5,
    Knife = 6,
    Bat = 7,
};
KS_ENUM_NAMES(GunModelType, "Pistol1", "Pistol2", "Shotgun", "SMG", "AK47", "M4", "Knife", "Bat");

// The outfit model; also the merge level of an outfit item and the index of the outfit shown.
enum class OutFitModelType : int32_t {
    Level1 = 0,
    Level2 = 1,
    Level3 = 2,
    Level4 = 3,
    Level5 = 4,
    Level6 = 5,
    Level7 = 6,
};
KS_ENUM_NAMES(OutFitModelType, "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7");

// The kind of a mergeable item; persisted as its integer.
enum class MergableType : int32_t { Weapon = 0, Outfit = 1 };
KS_ENUM_NAMES(MergableType, "Weapon", "Outfit");

// The kind of a grid slot.
enum class SlotType : int32_t { Merge = 0, Equip = 1 };
KS_ENUM_NAMES(SlotType, "Merge", "Equip");

// The body part a bullet hit.
enum class BodyPartType : int32_t {
    Head = 0,
    Hips = 1,
    MiddleSpine = 2,
    LeftArm = 3,
    LeftForeArm = 4,
    RightArm = 5,
    RightForeArm = 6,
    LeftUpLeg = 7,
    LeftLeg = 8,
    RightUpLeg = 9,
    RightLeg = 10,
};
KS_ENUM_NAMES(BodyPartType, "Head", "Hips", "MiddleSpine", "LeftArm", "LeftForeArm", "RightArm",
              "RightForeArm", "LeftUpLeg", "LeftLeg", "RightUpLeg", "RightLeg");

// What a settings switch controls.
enum class SettingButtonType : int32_t { Vibration = 0, Sound = 1 };
KS_ENUM_NAMES(SettingButtonType, "Vibration", "Sound");

// FinishController::GameEndType: what an end trigger does.
enum class GameEndType : int32_t { GameWin = 0, GameFail = 1 };
KS_ENUM_NAMES(GameEndType, "GameWin", "GameFail");

// GameEndButton::ButtonType: what an end-screen button does.
enum class ButtonType : int32_t { Next = 0, Retry = 1 };
KS_ENUM_NAMES(ButtonType, "Next", "Retry");

// The abstract animation actions, independent of the weapon class.
enum class MainAnimations : int32_t {
    CoverWait = 0,
    LowerCoverIdle,
    CoverShooting,
    LowerWallCoverShooting,
    Idle,
    Shooting,
    Run,
    Aiming,
    HitReaction,
    KneelingIdle,
    KneelingFire,
    KneelingUp,
    Reloading,
    FirstPersonIdle,
    FirstPersonShooting,
    HeadHitReaction,
    HipsHitReaction,
    SpineHitReaction,
    RightUpperLegHitReaction,
    LeftUpperLegHitReaction,
    RightLegHitReaction,
    LeftLegHitReaction,
    RightArmHitReaction,
    LeftArmHitReaction,
    RightElbowHitReaction,
    LeftElbowHitReaction,
    Driving,
    CarOut,
};
KS_ENUM_NAMES(MainAnimations, "CoverWait", "LowerCoverIdle", "CoverShooting", "LowerWallCoverShooting",
              "Idle", "Shooting", "Run", "Aiming", "HitReaction", "KneelingIdle", "KneelingFire",
              "KneelingUp", "Reloading", "FirstPersonIdle", "FirstPersonShooting", "HeadHitReaction",
              "HipsHitReaction", "SpineHitReaction", "RightUpperLegHitReaction", "LeftUpperLegHitReaction",
              "RightLegHitReaction", "LeftLegHitReaction", "RightArmHitReaction", "LeftArmHitReaction",
              "RightElbowHitReaction", "LeftElbowHitReaction", "Driving", "CarOut");

// The concrete animation states of the animation player (the state names are these names).
enum class AnimationType : int32_t {
    PistolCoverWait = 0,
    RifleCoverWait,
    PistolLowerWallCoverIdle,
    CoverShootingPistol,
    LowerWallCoverShooting,
    PistolIdle,
    PistolShooting,
    PistolRun,
    PistolAimingIdle,
    PistolHitReaction,
    PistolKneelingIdle,
    RifleIdle,
    RifleAimingIdle,
    FiringRifle,
    RifleReloading,
    RifleRun,
    RifleRunningReload,
    WalkAndFiringRifle,
    RifleHitReaction,
    FiringRifle2,
    FirstPersonPistolIdle,
    FirstPersonPistolShooting,
    FirstPersonRifleIdle,
    FirstPersonFiringRifle,
    CoverShootingRifle,
    PistolHeadHitReaction,
    PistolHipsHitReaction,
    PistolSpineHitReaction,
    PistolRightUpperLegHitReaction,
    PistolLeftUpperLegHitReaction,
    PistolRightLegHitReaction,
    PistolLeftLegHitReaction,
    PistolRightArmHitReaction,
    PistolLeftArmHitReaction,
    PistolRightElbowHitReaction,
    PistolLeftElbowHitReaction,
    RifleHeadHitReaction,
    RifleHipsHitReaction,
    RifleSpineHitReaction,
    RifleRightUpperLegHitReaction,
    RifleLeftUpperLegHitReaction,
    RifleRightLegHitReaction,
    RifleLeftLegHitReaction,
    RifleRightArmHitReaction,
    RifleLeftArmHitReaction,
    RifleRightElbowHitReaction,
    RifleLeftElbowHitReaction,
    PistolKneelingFire,
    RifleKneelingIdle,
    RifleKneelingFire,
    PistolKneelingUp,
    RifleKneelingUp,
    PistolReloading,
    Driving,
    CarOut,
    RifleLowerWallCoverIdle,
    KnifeIdle,
    KnifeRunning,
    KnifeAiming,
    KnifeAttack,
    KnifeHeadHitReaction,
    KnifeHipsHitReaction,
    KnifeSpineHitReaction,
    KnifeRightUpperLegHitReaction,
    KnifeLeftUpperLegHitReaction,
    KnifeRightLegHitReaction,
    KnifeLeftLegHitReaction,
    KnifeRightArmHitReaction,
    KnifeLeftArmHitReaction,
    KnifeRightElbowHitReaction,
    KnifeLeftElbowHitReaction,
};
KS_ENUM_NAMES(AnimationType, "PistolCoverWait", "RifleCoverWait", "PistolLowerWallCoverIdle",
              "CoverShootingPistol", "LowerWallCoverShooting", "PistolIdle", "PistolShooting", "PistolRun",
              "PistolAimingIdle", "PistolHitReaction", "PistolKneelingIdle", "RifleIdle", "RifleAimingIdle",
              "FiringRifle", "RifleReloading", "RifleRun", "RifleRunningReload", "WalkAndFiringRifle",
              "RifleHitReaction", "FiringRifle2", "FirstPersonPistolIdle", "FirstPersonPistolShooting",
              "FirstPersonRifleIdle", "FirstPersonFiringRifle", "CoverShootingRifle", "PistolHeadHitReaction",
              "PistolHipsHitReaction", "PistolSpineHitReaction", "PistolRightUpperLegHitReaction",
              "PistolLeftUpperLegHitReaction", "PistolRightLegHitReaction", "PistolLeftLegHitReaction",
              "PistolRightArmHitReaction", "PistolLeftArmHitReaction", "PistolRightElbowHitReaction",
              "PistolLeftElbowHitReaction", "RifleHeadHitReaction", "RifleHipsHitReaction",
              "RifleSpineHitReaction", "RifleRightUpperLegHitReaction", "RifleLeftUpperLegHitReaction",
              "RifleRightLegHitReaction", "RifleLeftLegHitReaction", "RifleRightArmHitReaction",
              "RifleLeftArmHitReaction", "RifleRightElbowHitReaction", "RifleLeftElbowHitReaction",
              "PistolKneelingFire", "RifleKneelingIdle", "RifleKneelingFire", "PistolKneelingUp",
              "RifleKneelingUp", "PistolReloading", "Driving", "CarOut", "RifleLowerWallCoverIdle",
              "KnifeIdle", "KnifeRunning", "KnifeAiming", "KnifeAttack", "KnifeHeadHitReaction",
              "KnifeHipsHitReaction", "KnifeSpineHitReaction", "KnifeRightUpperLegHitReaction",
              "KnifeLeftUpperLegHitReaction", "KnifeRightLegHitReaction", "KnifeLeftLegHitReaction",
              "KnifeRightArmHitReaction", "KnifeLeftArmHitReaction", "KnifeRightElbowHitReaction",
              "KnifeLeftElbowHitReaction");

// A table and its enumeration must agree on the number of values.
#define KS_ENUM_LAST_IS(E, last) \
    static_assert(EnumCount<E>() == static_cast<int>(E::last) + 1, #E ": the name table misses a value")
KS_ENUM_LAST_IS(PoolType, BigBomb);
KS_ENUM_LAST_IS(ParticleType, Confetti);
KS_ENUM_LAST_IS(UpgradeType, TestUpgrade);
KS_ENUM_LAST_IS(CoverType, Uncovered);
KS_ENUM_LAST_IS(PlayerState, Cover);
KS_ENUM_LAST_IS(EnemySpawnGroupType, Cartel);
KS_ENUM_LAST_IS(EnemySpawnType, SuicideBomber);
KS_ENUM_LAST_IS(EnemyMovementState, WaitingOnFoot);
KS_ENUM_LAST_IS(BulletType, FromEnemy);
KS_ENUM_LAST_IS(GunType, HandWeapon);
KS_ENUM_LAST_IS(GunFireType, Auto);
KS_ENUM_LAST_IS(GunModelType, Bat);
KS_ENUM_LAST_IS(OutFitModelType, Level7);
KS_ENUM_LAST_IS(MergableType, Outfit);
KS_ENUM_LAST_IS(SlotType, Equip);
KS_ENUM_LAST_IS(BodyPartType, RightLeg);
KS_ENUM_LAST_IS(SettingButtonType, Sound);
KS_ENUM_LAST_IS(GameEndType, GameFail);
KS_ENUM_LAST_IS(ButtonType, Retry);
KS_ENUM_LAST_IS(MainAnimations, CarOut);
KS_ENUM_LAST_IS(AnimationType, KnifeLeftElbowHitReaction);
static_assert(static_cast<int>(MainAnimations::CarOut) == 27);
static_assert(static_cast<int>(AnimationType::KnifeLeftElbowHitReaction) == 70);
#undef KS_ENUM_LAST_IS

}  // namespace ks

#undef KS_ENUM_NAMES
