#pragma once
// RagdollAuthoring: the authoring commands behind "kerbside-tool ragdoll ..." and "kerbside-tool pose ...",
// run on a template's prototype and saved back in the canonical form.
// Design notes:
// - add builds the ragdoll with a RagdollCreator (the size factor and hand templates as given) and
//   leaves the model in the state models are stored in: every ragdoll body kinematic, a RagdollController
//   on the root with its lists filled, and the animation's weapon mounts found again when hand templates
//   were hung in. Run on a bare model it gives exactly the stored enemy models' ragdoll, so the models can
//   be rebuilt after a skeleton change (clear, then add).
// - clear takes the ragdoll off again (the BodyParts stay, as the builder leaves them).
// - properties fills the controller's lists and gives every body a typed BodyPart: a new one where it
//   has none (AddBodyPartScript), its type from the bone's name where it has one (SetBodyPart).
// - copy puts the source's bodies, colliders and joints onto the bones of the same names in each target,
//   references mapped into the target, and then runs properties on the target.
// - pose save records the local pose of every transform below the root (an AnimationPoseControl on the
//   root); pose restore puts it back.
// - A missing bone names the bone and the template, and nothing is written. So is a model that already
//   has a ragdoll where one is to be built: bodies twice on a bone would tear the model apart.

#include <string>
#include <vector>

#include "engine/assets/AssetError.h"

namespace ks {

struct RagdollAddOptions {
    float sizeFactor = 1.f;
    // Templates to hang under the right hand ("templates/characters/mounts/PistolParent").
    std::vector<std::string> hands;
};

// What a command did, for its report.
struct RagdollReport {
    int bodies = 0;
    int joints = 0;
    int bodyParts = 0;
    int bones = 0;
};

class GameObject;

// The in-memory part of add, on any model root (a prototype or a live object); false with `problem` set
// (and nothing changed) when a bone is missing, a hand template does not load or a ragdoll is there.
bool BuildRagdoll(GameObject& root, const RagdollAddOptions& options, RagdollReport& report,
                  std::string& problem);
// The in-memory part of properties.
void FillRagdollProperties(GameObject& root, RagdollReport& report);

bool AddRagdollToTemplate(const std::string& templatePath, const RagdollAddOptions& options,
                          RagdollReport& report, AssetError& error);
bool ClearRagdollOnTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error);
bool RagdollPropertiesOfTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error);
bool CopyRagdollToTemplates(const std::string& sourcePath, const std::vector<std::string>& targetPaths,
                            RagdollReport& report, AssetError& error);
bool SavePoseOfTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error);
bool RestorePoseOfTemplate(const std::string& templatePath, RagdollReport& report, AssetError& error);

}  // namespace ks
