#pragma once
// AnimationChoice: which concrete animation state a gameplay action plays with a kind of weapon, and
// over which transition.
// Design notes:
// - Three animation sets: pistols, long guns (Shotgun, SMG, Riffle; also any unknown gun type) and hand
//   weapons. Hand weapons have their own states only for idle, attack, run, aim and the eleven
//   body-part hit reactions; for everything else they borrow the long-gun state.
// - Two actions force their transition whatever the caller asks: KneelingIdle (0.35) and every
//   body-part hit reaction (0.125). Transitions are fractions of the target state's length.
// - Actions with no state of their own (Reloading, Driving, CarOut, unknown values) fall back to
//   PistolCoverWait with the caller's transition.

#include "core/EnumController.h"

namespace ks {

struct AnimationChoice {
    AnimationType state = AnimationType::PistolCoverWait;
    // Normalised: a fraction of the state's length.
    float transitionTime = 0.f;
};

// The forced transitions.
inline constexpr float kKneelingIdleTransition = 0.35f;
inline constexpr float kBodyPartHitTransition = 0.125f;

// The state and transition for an action with a gun type, the caller asking for transitionTime.
AnimationChoice ChooseAnimation(MainAnimations action, GunType gunType, float transitionTime);

}  // namespace ks
