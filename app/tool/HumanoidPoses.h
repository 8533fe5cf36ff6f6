#pragma once
// HumanoidPoses: the key poses of every animation state of the humanoid, as a table.
// Design notes:
// - A pose turns a few bones, each by a rotation in the character's own axes (x right, y up, z forward)
//   relative to its parent as the parent is posed, starting from the skeleton's rest (a T-pose with the
//   bones' local y along the bone). Bones a pose leaves out stay at rest. PoseBaker turns that into
//   the local key rotations the Animator plays.
// - Poses say nothing about height: the baker lowers the hips until the lowest foot or knee rests on the
//   ground (crouching, kneeling, a buckled knee), folding the two lift bones above the hips, since bone
//   tracks carry rotations only.
// - A clip is a few poses at times plus its length, loop flag and events. Every AnimationType name has
//   exactly one clip; the reload clips form the layer "Reloading" and turn only the arms and head.

#include <string>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/math/Quaternion.h"

namespace ks::tool {

struct BoneTurn {
    // Bone name without the "mixamorig:" prefix ("RightArm").
    std::string bone;
    Quaternion turn;
};

struct Pose {
    std::vector<BoneTurn> turns;
};

struct PoseKey {
    float time = 0.f;
    Pose pose;
};

struct Clip {
    std::string name;
    float length = 1.f;
    bool loop = false;
    std::vector<PoseKey> keys;
    std::vector<AnimationEventDef> events;
};

struct ClipLayer {
    std::string name;
    float defaultWeight = 1.f;
    std::string defaultState;
    std::vector<Clip> clips;
};

// The humanoid's layers: the body (every state but the reloads) and "Reloading".
std::vector<ClipLayer> HumanoidClipLayers();

}  // namespace ks::tool
