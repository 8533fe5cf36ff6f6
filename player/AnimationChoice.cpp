/*
 * Picks the animation state for an action and weapon from a table built at compile time. The
 * action's integer value selects a row, the gun type selects one of three state columns, and the
 * row's last cell decides whether the caller's transition is kept. Rows are matched by position
 * alone, so they must stay in the order of the MainAnimations values. Nothing is remembered
 * between calls.
 */
#include "player/AnimationChoice.h"

#include <array>
#include <cstddef>

namespace ks {
namespace {

using A = AnimationType;

// One action's states per animation set; a negative transition means the caller's.
struct Row {
    A pistol;
    A rifle;
    // Where hand weapons borrow a long-gun state, the row repeats it here, so the lookup needs no
    // fallback step.
    A knife;
    // The lookup tests for below zero, so a row could still force a transition of exactly 0.
    float transition = -1.f;
};

constexpr float kCallers = -1.f;

// By MainAnimations value; the actions without states of their own are marked.
constexpr std::array<Row, EnumCount<MainAnimations>()> kRows = {{
    {A::PistolCoverWait, A::RifleCoverWait, A::RifleCoverWait, kCallers},
    {A::PistolLowerWallCoverIdle, A::RifleLowerWallCoverIdle, A::RifleLowerWallCoverIdle, kCallers},
    {A::CoverShootingPistol, A::CoverShootingRifle, A::CoverShootingRifle, kCallers},
    {A::LowerWallCoverShooting, A::LowerWallCoverShooting, A::LowerWallCoverShooting, kCallers},
    {A::PistolIdle, A::RifleIdle, A::KnifeIdle, kCallers},
    {A::PistolShooting, A::FiringRifle, A::KnifeAttack, kCallers},
    {A::PistolRun, A::RifleRun, A::KnifeRunning, kCallers},
    {A::PistolAimingIdle, A::RifleAimingIdle, A::KnifeAiming, kCallers},
    {A::PistolHitReaction, A::RifleHitReaction, A::RifleHitReaction, kCallers},
    {A::PistolKneelingIdle, A::RifleKneelingIdle, A::RifleKneelingIdle, kKneelingIdleTransition},
    {A::PistolKneelingFire, A::RifleKneelingFire, A::RifleKneelingFire, kCallers},
    {A::PistolKneelingUp, A::RifleKneelingUp, A::RifleKneelingUp, kCallers},
    {A::PistolCoverWait, A::PistolCoverWait, A::PistolCoverWait, kCallers},  // Reloading
    {A::FirstPersonPistolIdle, A::FirstPersonRifleIdle, A::FirstPersonRifleIdle, kCallers},
    {A::FirstPersonPistolShooting, A::FirstPersonFiringRifle, A::FirstPersonFiringRifle, kCallers},
    {A::PistolHeadHitReaction, A::RifleHeadHitReaction, A::KnifeHeadHitReaction, kBodyPartHitTransition},
    {A::PistolHipsHitReaction, A::RifleHipsHitReaction, A::KnifeHipsHitReaction, kBodyPartHitTransition},
    {A::PistolSpineHitReaction, A::RifleSpineHitReaction, A::KnifeSpineHitReaction, kBodyPartHitTransition},
    {A::PistolRightUpperLegHitReaction, A::RifleRightUpperLegHitReaction, A::KnifeRightUpperLegHitReaction,
     kBodyPartHitTransition},
    {A::PistolLeftUpperLegHitReaction, A::RifleLeftUpperLegHitReaction, A::KnifeLeftUpperLegHitReaction,
     kBodyPartHitTransition},
    {A::PistolRightLegHitReaction, A::RifleRightLegHitReaction, A::KnifeRightLegHitReaction,
     kBodyPartHitTransition},
    {A::PistolLeftLegHitReaction, A::RifleLeftLegHitReaction, A::KnifeLeftLegHitReaction,
     kBodyPartHitTransition},
    {A::PistolRightArmHitReaction, A::RifleRightArmHitReaction, A::KnifeRightArmHitReaction,
     kBodyPartHitTransition},
    {A::PistolLeftArmHitReaction, A::RifleLeftArmHitReaction, A::KnifeLeftArmHitReaction,
     kBodyPartHitTransition},
    {A::PistolRightElbowHitReaction, A::RifleRightElbowHitReaction, A::KnifeRightElbowHitReaction,
     kBodyPartHitTransition},
    {A::PistolLeftElbowHitReaction, A::RifleLeftElbowHitReaction, A::KnifeLeftElbowHitReaction,
     kBodyPartHitTransition},
    {A::PistolCoverWait, A::PistolCoverWait, A::PistolCoverWait, kCallers},  // Driving
    {A::PistolCoverWait, A::PistolCoverWait, A::PistolCoverWait, kCallers},  // CarOut
}};

}  // namespace

AnimationChoice ChooseAnimation(MainAnimations action, GunType gunType, float transitionTime) {
    // A negative value would convert to a huge size_t, so the one upper-bound test below rejects
    // it as well as values past the last row.
    const auto index = static_cast<size_t>(action);
    if (index >= kRows.size()) return {A::PistolCoverWait, transitionTime};
    const Row& row = kRows[index];
    const A state = gunType == GunType::Pistol       ? row.pistol
                    : gunType == GunType::HandWeapon ? row.knife
                                                     : row.rifle;
    // With 0.2 requested, the KneelingIdle row holds 0.35 and returns 0.35, while the PistolIdle
    // row holds -1 and returns 0.2. The caller's value is passed on unclamped.
    return {state, row.transition < 0.f ? transitionTime : row.transition};
}

}  // namespace ks
