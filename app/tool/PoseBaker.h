#pragma once
// PoseBaker: turns the pose table of HumanoidPoses into an AnimatorController for one skeleton template.
// Design notes:
// - A turn is in the character's axes relative to the parent as posed; the local key of a bone is that
//   turn carried into its parent's rest frame and applied over the bone's rest rotation, so the table
//   does not depend on how each bone's local axes lie.
// - Grounding: each pose is posed on the skeleton (forward kinematics over the template's rest), and the
//   hips are lowered until the lowest point of the shapes on the shins and feet touches y = 0. The
//   skeleton carries the chain "Hips Lift" -> "Hips Lift Knee" -> hips, straight up at rest; folding it
//   like a knee moves the hips straight down, and the hips' own key undoes the fold's tilt.
// - A bone's track is left out when every key of the clip is its rest, and has a single key when all its
//   keys agree, which keeps the asset short.
// - Every problem (a missing bone, a lift chain that is not straight) is an error naming the template
//   and the bone; nothing is written then.

#include <string>
#include <vector>

#include "app/tool/HumanoidPoses.h"
#include "engine/animation/AnimatorController.h"
#include "engine/assets/Template.h"

namespace ks::tool {

inline constexpr const char* kBonePrefix = "mixamorig:";
inline constexpr const char* kLiftBone = "Hips Lift";
inline constexpr const char* kLiftKneeBone = "Hips Lift Knee";

// Bakes the layers onto the skeleton below `skeleton`'s root; false with `error` on a problem.
bool BakeController(const Template& skeleton, const std::vector<ClipLayer>& layers, AnimatorController& out,
                    std::string& error);

}  // namespace ks::tool
