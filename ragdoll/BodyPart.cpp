/*
 * Turns a bullet hit on one bone into damage and a hit reaction on the enemy above it, and pushes
 * the bone if that hit kills. Awake records the rest values and caches the rigid body; Start
 * schedules the enemy lookup, which Enemy() repeats on demand into the same reference. The bone
 * table gives a part its type from its name, and that type later picks the reaction.
 */
#include "ragdoll/BodyPart.h"

#include <array>
#include <utility>

#include "enemies/EnemyBase.h"
#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace ks {
namespace {

constexpr std::array<std::pair<std::string_view, BodyPartType>, 11> kBones{{
    {"mixamorig:Head", BodyPartType::Head},
    {"mixamorig:Hips", BodyPartType::Hips},
    {"mixamorig:Spine1", BodyPartType::MiddleSpine},
    {"mixamorig:LeftArm", BodyPartType::LeftArm},
    {"mixamorig:LeftForeArm", BodyPartType::LeftForeArm},
    {"mixamorig:RightArm", BodyPartType::RightArm},
    {"mixamorig:RightForeArm", BodyPartType::RightForeArm},
    {"mixamorig:LeftUpLeg", BodyPartType::LeftUpLeg},
    {"mixamorig:LeftLeg", BodyPartType::LeftLeg},
    {"mixamorig:RightUpLeg", BodyPartType::RightUpLeg},
    {"mixamorig:RightLeg", BodyPartType::RightLeg},
}};

}  // namespace

void BodyPart::Awake() {
    defaultScale = transform().LocalScale();
    SaveBoneTransform();
    partBody.Reset(GetComponent<Rigidbody>());
}

void BodyPart::Start() {
    StartRoutine(FindEnemy());
}

Routine BodyPart::FindEnemy() {
    co_await WaitSeconds(kFindEnemyDelay);
    enemy.Reset(GetComponentInParent<EnemyBase>());
}

EnemyBase* BodyPart::Enemy() {
    // An empty reference means the delayed lookup has not run or found nothing, so the search is
    // repeated on every hit until an enemy turns up.
    if (!enemy) enemy.Reset(GetComponentInParent<EnemyBase>());
    return enemy.Get();
}

void BodyPart::OnInteractBullet(Transform& bulletTransform, float damage) {
    Log::Info("Body Part Shooted!");
    EnemyBase* owner = Enemy();
    if (!owner || owner->Died()) return;
    bool died = false;
    // Shooted reports through died whether this hit killed. Hits on an enemy already dead have
    // returned above, so only the killing hit goes on to the push.
    owner->Shooted(damage, HitReactionOf(bodyPartType), died);
    if (!died) return;
    if (Rigidbody* body = partBody.Get())
        body->AddForce(bulletTransform.Forward() * kDeathPush, ForceMode::Impulse);
}

void BodyPart::SetBodyPartType() {
    // Left unset on purpose: it is read only after TypeOfBone has returned true and filled it.
    BodyPartType type;
    if (TypeOfBone(Name(), type)) bodyPartType = type;
}

MainAnimations BodyPart::HitReactionOf(BodyPartType type) {
    switch (type) {
        case BodyPartType::Head:
            return MainAnimations::HeadHitReaction;
        case BodyPartType::Hips:
            return MainAnimations::HipsHitReaction;
        case BodyPartType::MiddleSpine:
            return MainAnimations::SpineHitReaction;
        case BodyPartType::LeftArm:
            return MainAnimations::LeftArmHitReaction;
        case BodyPartType::LeftForeArm:
            return MainAnimations::LeftElbowHitReaction;
        case BodyPartType::RightArm:
            return MainAnimations::RightArmHitReaction;
        case BodyPartType::RightForeArm:
            return MainAnimations::RightElbowHitReaction;
        case BodyPartType::LeftUpLeg:
            return MainAnimations::LeftUpperLegHitReaction;
        case BodyPartType::LeftLeg:
            return MainAnimations::LeftLegHitReaction;
        case BodyPartType::RightUpLeg:
            return MainAnimations::RightUpperLegHitReaction;
        case BodyPartType::RightLeg:
            return MainAnimations::RightLegHitReaction;
    }
    // Each case above returns, so only a value that none of them lists gets here.
    return MainAnimations::HipsHitReaction;
}

// The whole name must match, prefix and case included: "mixamorig:Spine1" gives MiddleSpine, while
// "mixamorig:Spine" returns false and leaves type untouched.
bool BodyPart::TypeOfBone(std::string_view boneName, BodyPartType& type) {
    for (const auto& [name, part] : kBones)
        if (name == boneName) {
            type = part;
            return true;
        }
    return false;
}

void BodyPart::SaveBoneTransform() {
    // The rest pose as it was recorded by the game: position and scale (the rotation keeps its default).
    defaultBoneTransform.localPosition = transform().LocalPosition();
    defaultBoneTransform.localScale = transform().LocalScale();
}

}  // namespace ks
