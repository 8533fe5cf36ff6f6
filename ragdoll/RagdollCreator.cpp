/*
 * Builds and takes apart a model's ragdoll from two constant tables, one of masses and colliders,
 * one of joint limits, both looked up by bone name. AddRagdoll and ClearRagdoll first let
 * MissingBone look for the names they will use, so the later lookups are dereferenced without a
 * null check. AddRagdoll then finishes one bone of mixamoBones before it goes on to the next. A
 * joint looks for its parent's body at that moment, so the order of the list decides what it hangs
 * on. ClearRagdoll walks the same list and reaches only the bones still named there.
 */
#include "ragdoll/RagdollCreator.h"

#include <array>

#include "core/SceneObjectExtension.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "ragdoll/BodyPart.h"

namespace ks {
namespace {

using Shape = RagdollCreator::Shape;
using PartRow = RagdollCreator::PartRow;
using JointRow = RagdollCreator::JointRow;

// The head shares kArmMass with the arms, and kLimbMass is for the legs. The eleven rows add up to
// 2 x 4.6875 + 4 x 2.8125 + 5 x 1.875 = 30, so changing one constant also changes the total.
constexpr float kLimbMass = 2.8125f;
constexpr float kArmMass = 1.875f;
constexpr float kTrunkMass = 4.6875f;
// A body lying on the street keeps trembling on its joints faster than a plain body's rest speed, and a
// ragdoll that never rests is simulated to the end of the level: its bones rest below 0.8 m/s (0.32 J/kg).
constexpr float kRagdollSleepThreshold = 0.32f;

// Each leg centre is half its capsule's height, so at size factor 1 the capsule starts at the
// bone's origin: 2 x 0.2141528 gives the upper leg's 0.4283055, which is also about where
// kLegAnchor puts the knee. The arm centres do not follow this.
const Vector3 kUpLegCenter(0.f, 0.2141528f, 0.f);
const Vector3 kLegCenter(0.f, 0.2464044f, 0.f);
const Vector3 kArmCenter(4.765733e-09f, 0.1423288f, 2.399261e-09f);
const Vector3 kForeArmCenter(-5.152146e-09f, 0.2621015f, 4.172638e-08f);

const std::array<PartRow, 11> kParts{{
    {"mixamorig:Hips", kTrunkMass, Shape::Box, Vector3(-0.01308161f, 0.08946331f, 0.01131909f),
     Vector3(0.4324134f, 0.2979075f, 0.2617253f), 0.f, 0.f},
    {"mixamorig:Spine1", kTrunkMass, Shape::Box, Vector3(-0.00006888807f, 0.1706683f, 0.02024664f),
     Vector3(0.4605081f, 0.3413384f, 0.2572853f), 0.f, 0.f},
    {"mixamorig:LeftUpLeg", kLimbMass, Shape::Capsule, kUpLegCenter, {}, 0.1284917f, 0.4283055f},
    {"mixamorig:RightUpLeg", kLimbMass, Shape::Capsule, kUpLegCenter, {}, 0.1284917f, 0.4283055f},
    {"mixamorig:LeftLeg", kLimbMass, Shape::Capsule, kLegCenter, {}, 0.1232022f, 0.4928088f},
    {"mixamorig:RightLeg", kLimbMass, Shape::Capsule, kLegCenter, {}, 0.1232022f, 0.4928088f},
    {"mixamorig:LeftArm", kArmMass, Shape::Capsule, kArmCenter, {}, 0.1f, 0.3295437f},
    {"mixamorig:RightArm", kArmMass, Shape::Capsule, kArmCenter, {}, 0.1f, 0.3295437f},
    {"mixamorig:LeftForeArm", kArmMass, Shape::Capsule, kForeArmCenter, {}, 0.07541346f, 0.5690892f},
    {"mixamorig:RightForeArm", kArmMass, Shape::Capsule, kForeArmCenter, {}, 0.07541346f, 0.5690892f},
    {"mixamorig:Head", kArmMass, Shape::Sphere, Vector3(0.f, 0.1156527f, 0.f), {}, 0.1156527f, 0.f},
}};

const Vector3 kUpLegAnchor(0.1024419f, -0.05949039f, 0.008225893f);
const Vector3 kLegAnchor(5.098949e-08f, 0.4283058f, -5.587918e-09f);
const Vector3 kArmAnchor(-0.2439289f, 0.2523752f, -0.003211776f);
const Vector3 kForeArmAnchor(-1.373701e-08f, 0.2551135f, 8.195641e-08f);

// Hips has no row because it is the root: the other bodies hang on it directly or through a
// parent. Knees and elbows have swing1 at 0, which leaves them their twist, -80 to 0 for a lower
// leg.
const std::array<JointRow, 10> kJoints{{
    {"mixamorig:Spine1", Vector3(4.215662e-05f, 0.2323551f, -0.02069419f), -20.f, 20.f, 10.f},
    {"mixamorig:LeftUpLeg", kUpLegAnchor, -20.f, 70.f, 30.f},
    {"mixamorig:RightUpLeg", kUpLegAnchor, -20.f, 70.f, 30.f},
    {"mixamorig:LeftLeg", kLegAnchor, -80.f, 0.f, 0.f},
    {"mixamorig:RightLeg", kLegAnchor, -80.f, 0.f, 0.f},
    {"mixamorig:LeftArm", kArmAnchor, -70.f, 10.f, 50.f},
    {"mixamorig:RightArm", kArmAnchor, -70.f, 10.f, 50.f},
    {"mixamorig:LeftForeArm", kForeArmAnchor, -90.f, 0.f, 0.f},
    {"mixamorig:RightForeArm", kForeArmAnchor, -90.f, 0.f, 0.f},
    {"mixamorig:Head", Vector3(-4.712006e-10f, 0.3666972f, 0.007744106f), -40.f, 25.f, 25.f},
}};

// Takes off one component of type T at once, so it is gone before the caller removes the next. An
// object without one is left as it is.
template <class T>
void RemoveNow(GameObject& object) {
    if (T* component = object.GetComponent<T>()) object.scene().DestroyImmediate(*component);
}

}  // namespace

// Parents come before their children, with Hips first, because a joint can only take a body that
// already exists. With LeftLeg ahead of LeftUpLeg, the lower leg would find no body on its parent
// and be joined to the hips.
std::vector<std::string> RagdollCreator::DefaultBones() {
    return {"mixamorig:Hips",     "mixamorig:LeftUpLeg", "mixamorig:LeftLeg",     "mixamorig:RightUpLeg",
            "mixamorig:RightLeg", "mixamorig:Spine1",    "mixamorig:LeftArm",     "mixamorig:LeftForeArm",
            "mixamorig:Head",     "mixamorig:RightArm",  "mixamorig:RightForeArm"};
}

// A name outside the table is no error: AddRagdoll then gives the bone a BodyPart without body or
// collider.
std::optional<PartRow> RagdollCreator::PartOf(std::string_view bone) {
    for (const PartRow& part : kParts)
        if (part.bone == bone) return part;
    return std::nullopt;
}

std::optional<JointRow> RagdollCreator::JointOf(std::string_view bone) {
    for (const JointRow& joint : kJoints)
        if (joint.bone == bone) return joint;
    return std::nullopt;
}

std::string RagdollCreator::MissingBone() const {
    for (const std::string& name : mixamoBones)
        if (!SceneObjectExtension::FindDeepChild(transform(), name)) return name;
    if (!SceneObjectExtension::FindDeepChild(transform(), kRightHand)) return kRightHand;
    return "";
}

bool RagdollCreator::AddRagdoll(std::string* error) {
    if (const std::string missing = MissingBone(); !missing.empty()) {
        if (error) *error = "no bone \"" + missing + "\" below \"" + Name() + "\"";
        return false;
    }
    // Checked before the first component is added, so a template that fails to load does not leave
    // a half-built ragdoll.
    for (const AssetRef<Template>& prefab : addingPrefabs)
        if (!prefab.Get()) {
            if (error) *error = "the hand template \"" + prefab.Path() + "\" does not load";
            return false;
        }

    for (const std::string& name : mixamoBones) {
        Transform& bone = *SceneObjectExtension::FindDeepChild(transform(), name);
        GameObject& object = bone.gameObject();
        BodyPart& part = object.AddComponent<BodyPart>();
        if (const std::optional<PartRow> row = PartOf(name)) {
            Rigidbody& body = object.AddComponent<Rigidbody>();
            body.mass = row->mass;
            body.sleepThreshold = kRagdollSleepThreshold;
            AddCollider(object, *row);
        }
        if (const std::optional<JointRow> row = JointOf(name)) {
            CharacterJoint& joint = object.AddComponent<CharacterJoint>();
            UpdateJoint(joint, row->connectedAnchor, 0.f, row->lowTwist, row->highTwist, 0.f, row->swing1,
                        0.f);
            // Only the direct parent is asked, not the bones above it. With the default list, an
            // arm under a shoulder bone finds no body there and hangs on the hips, not on Spine1.
            Rigidbody* connected =
                bone.Parent() ? bone.Parent()->gameObject().GetComponent<Rigidbody>() : nullptr;
            if (!connected)
                if (Transform* hips = SceneObjectExtension::FindDeepChild(transform(), kHips))
                    connected = hips->gameObject().GetComponent<Rigidbody>();
            joint.connectedBody.Reset(connected);
        }
        part.SetBodyPartType();
    }

    Transform& hand = *SceneObjectExtension::FindDeepChild(transform(), kRightHand);
    for (const AssetRef<Template>& prefab : addingPrefabs) Instantiate(*prefab.Get(), &hand);
    return true;
}

bool RagdollCreator::ClearRagdoll(std::string* error) {
    if (const std::string missing = MissingBone(); !missing.empty()) {
        if (error) *error = "no bone \"" + missing + "\" below \"" + Name() + "\"";
        return false;
    }
    for (const std::string& name : mixamoBones) {
        GameObject& object = SceneObjectExtension::FindDeepChild(transform(), name)->gameObject();
        // The joint first: it names the body it hangs on.
        RemoveNow<CharacterJoint>(object);
        RemoveNow<Rigidbody>(object);
        // Asking for the base type covers box, capsule and sphere alike, so the table need not be
        // consulted for the shape.
        RemoveNow<Collider>(object);
    }
    Transform& hand = *SceneObjectExtension::FindDeepChild(transform(), kRightHand);
    // Children go from the end, which relies on the hand's own bones coming first. With two
    // templates hung on five bones the count runs 7, 6, 5 and the loop stops. Destruction must be
    // immediate, since the loop ends only when the count drops.
    while (hand.ChildCount() > kHandBones)
        hand.gameObject().scene().DestroyImmediate(SceneObjectExtension::GetLastChild(hand)->gameObject());
    return true;
}

// Leaves connectedBody alone; AddRagdoll sets that itself afterwards.
void RagdollCreator::UpdateJoint(CharacterJoint& characterJoint, Vector3 connectedAnchor,
                                 float twistLimitSpring, float lowTwistLimit, float hightTwistLimit,
                                 float swingLimitSpring, float swing1Limit, float swing2Limit) {
    characterJoint.connectedAnchor = connectedAnchor;
    characterJoint.twistLimitSpring = {twistLimitSpring, 0.f};
    characterJoint.lowTwistLimit = {lowTwistLimit, 0.f, 0.f};
    characterJoint.highTwistLimit = {hightTwistLimit, 0.f, 0.f};
    characterJoint.swingLimitSpring = {swingLimitSpring, 0.f};
    characterJoint.swing1Limit = {swing1Limit, 0.f, 0.f};
    characterJoint.swing2Limit = {swing2Limit, 0.f, 0.f};
}

// The collider grows about a fixed centre, and the joint anchors are not scaled with it. At a
// factor of 1.1 an upper arm's radius goes from 0.1 to 0.11 and its height from 0.3295 to about
// 0.3625.
void RagdollCreator::AddCollider(GameObject& bone, const PartRow& part) const {
    const float f = extraSizeFactor;
    switch (part.shape) {
        case Shape::Box: {
            BoxCollider& box = bone.AddComponent<BoxCollider>();
            box.center = part.center;
            box.size = part.boxSize * f;
            break;
        }
        case Shape::Capsule: {
            CapsuleCollider& capsule = bone.AddComponent<CapsuleCollider>();
            capsule.center = part.center;
            capsule.radius = part.radius * f;
            capsule.height = part.height * f;
            break;
        }
        case Shape::Sphere: {
            SphereCollider& sphere = bone.AddComponent<SphereCollider>();
            sphere.center = part.center;
            sphere.radius = part.radius * f;
            break;
        }
    }
}

}  // namespace ks
