/*
 * Describes the animation data to the type registry from the inside out: events and keys first,
 * then the tracks, states and layers that hold them, and last the controller asset and the
 * component that plays it.
 */
#include "engine/animation/AnimationTypes.h"

#include "engine/animation/Animator.h"
#include "engine/assets/TypeRegistry.h"

namespace ks {

void RegisterAnimationTypes(TypeRegistry& r) {
    // The registered name is AnimationEvent, without the Def of the C++ type.
    r.Record<AnimationEventDef>("AnimationEvent")
        .Field("time", &AnimationEventDef::time)
        .Field("function", &AnimationEventDef::function)
        .Field("floatParameter", &AnimationEventDef::floatParameter);
    r.Record<RotationKey>("RotationKey")
        .Field("time", &RotationKey::time)
        .Field("rotation", &RotationKey::rotation);
    r.Record<BoneTrack>("BoneTrack").Field("bone", &BoneTrack::bone).Field("keys", &BoneTrack::keys);
    r.Record<AnimatorState>("AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("length", &AnimatorState::length)
        .Field("loop", &AnimatorState::loop)
        .Field("speed", &AnimatorState::speed)
        .Field("events", &AnimatorState::events)
        .Field("tracks", &AnimatorState::tracks);
    r.Record<AnimatorLayer>("AnimatorLayer")
        .Field("name", &AnimatorLayer::name)
        .Field("defaultWeight", &AnimatorLayer::defaultWeight)
        .Field("defaultState", &AnimatorLayer::defaultState)
        .Field("states", &AnimatorLayer::states);
    // Only the layers are listed; the binding and the problemsReported flag on the controller are
    // working data.
    r.DataAsset<AnimatorController>("AnimatorController").Field("layers", &AnimatorController::layers);
    // Playback positions are left out because Animator::Bind builds them anew.
    r.Component<Animator>("Animator")
        .Field("controller", &Animator::controller)
        .Field("speed", &Animator::speed);
}

}  // namespace ks
