#pragma once
// RagdollCreator: the authoring tool that turns eleven bones of a "mixamorig:" humanoid into a ragdoll.
// Design notes:
// - AddRagdoll gives each listed bone a BodyPart and, when the bone is in the part table, a rigid body of
//   the table's mass and a collider of the table's shape (sizes times extraSizeFactor, centres as they
//   are); a bone of the joint table also gets a character joint to the body of its parent, or to the hips
//   when the parent has none. Then a copy of each addingPrefabs template hangs under the right hand.
// - ClearRagdoll takes the bodies, colliders and joints off again, and the right hand's children beyond
//   its first five (the hand's own bones); the BodyParts stay.
// - The tables are one set of values for every skeleton: left and right bones alike, nothing mirrored.
// - Both commands first check that every listed bone and "mixamorig:RightHand" are below the model; a
//   missing one is named and nothing is changed.
// - Nothing calls these during play; the components they add are stored with the model template.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetRef.h"
#include "engine/assets/Template.h"
#include "engine/math/Vector3.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/scene/Component.h"

namespace ks {

class RagdollCreator : public Component {
public:
    static constexpr const char* kRightHand = "mixamorig:RightHand";
    static constexpr const char* kHips = "mixamorig:Hips";
    // The right hand's own bones, which ClearRagdoll leaves.
    static constexpr int kHandBones = 5;

    enum class Shape { Box, Capsule, Sphere };
    // One row of the part table.
    struct PartRow {
        std::string_view bone;
        float mass;
        Shape shape;
        Vector3 center;
        Vector3 boxSize;  // box
        float radius;     // capsule and sphere
        float height;     // capsule
    };
    // One row of the joint table.
    struct JointRow {
        std::string_view bone;
        Vector3 connectedAnchor;
        float lowTwist;
        float highTwist;
        float swing1;
    };

    float extraSizeFactor = 1.f;
    std::vector<AssetRef<Template>> addingPrefabs;
    std::vector<std::string> mixamoBones = DefaultBones();

    // The eleven bones, in building order.
    static std::vector<std::string> DefaultBones();
    // The table rows of a bone, or none.
    static std::optional<PartRow> PartOf(std::string_view bone);
    static std::optional<JointRow> JointOf(std::string_view bone);

    // Builds the ragdoll below this component; false (nothing changed) when a bone is missing or a hand
    // template does not load, with `error` saying which.
    bool AddRagdoll(std::string* error = nullptr);
    // Removes what AddRagdoll added but the BodyParts; false (nothing changed) when a bone is missing.
    bool ClearRagdoll(std::string* error = nullptr);

    // Configures one joint: the connected anchor, each spring (damper 0) and each limit (bounciness and
    // contact distance 0).
    static void UpdateJoint(CharacterJoint& characterJoint, Vector3 connectedAnchor, float twistLimitSpring,
                            float lowTwistLimit, float hightTwistLimit, float swingLimitSpring,
                            float swing1Limit, float swing2Limit);

private:
    // The first listed bone (or the right hand) missing below this component, or "".
    std::string MissingBone() const;
    void AddCollider(GameObject& bone, const PartRow& part) const;
};

}  // namespace ks
