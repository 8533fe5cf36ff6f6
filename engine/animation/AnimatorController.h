#pragma once
// AnimatorController: the authored data an Animator plays (a data asset, "AnimatorController").
// Design notes:
// - Layers in order; each holds its states. Layer 0 is the base: it always applies in full. The layers
//   above blend over it by their weight (0..1), as the reload layer does over the body.
// - A state is a clip: its length in seconds, whether it loops, a speed factor, events at clip times
//   (seconds from the clip's start) that name an operation and carry a float, and optional bone tracks.
// - A bone track is a few key rotations (local, at clip times) of one named bone, interpolated the short
//   way. They exist so that characters visibly run, aim and react; no game rule reads a pose.
// - A layer starts in its defaultState; an empty defaultState leaves the layer idle until something
//   cross-fades it to a state (the reload layer waits like that).
// - States are found by the hash of their name (Animator::StringToHash).

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"

namespace ks {

struct AnimatorBinding;

struct AnimationEventDef {
    // Seconds from the start of the clip.
    float time = 0.f;
    // The name of the operation to call.
    std::string function;
    float floatParameter = 0.f;
};

struct RotationKey {
    // Seconds from the start of the clip.
    float time = 0.f;
    // Local rotation of the bone.
    Quaternion rotation;
};

struct BoneTrack {
    // Name of a bone below the animator's object ("mixamorig:Spine").
    std::string bone;
    // In time order.
    std::vector<RotationKey> keys;
};

struct AnimatorState {
    std::string name;
    // Seconds; a state of length 0 ends as soon as it starts.
    float length = 1.f;
    bool loop = false;
    float speed = 1.f;
    std::vector<AnimationEventDef> events;
    std::vector<BoneTrack> tracks;
};

struct AnimatorLayer {
    std::string name;
    float defaultWeight = 1.f;
    std::string defaultState;
    std::vector<AnimatorState> states;
};

struct AnimatorController {
    std::vector<AnimatorLayer> layers;

    // Describes every problem of the authored data (one line each, naming `source` and the field); the
    // Animator plays such data with the fallbacks it states and logs these lines once per controller.
    std::vector<std::string> Problems(const std::string& source) const;

    // Set once the problems have been logged (not authored).
    mutable bool problemsReported = false;
    // What every Animator of this controller shares, built by the first (AnimatorBinding.h; not authored).
    mutable std::shared_ptr<const AnimatorBinding> binding;
};

}  // namespace ks
