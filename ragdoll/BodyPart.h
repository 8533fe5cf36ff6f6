#pragma once
// BodyPart: what bullets and blasts actually hit on an enemy model: one per ragdoll bone.
// Design notes:
// - It knows which part of the body its bone is (set from the bone's name by SetBodyPartType, at
//   authoring time) and turns a hit into the enemy's Shooted with that part's hit reaction; no part
//   scales the damage.
// - The enemy is found 0.01 s after the part starts (the model is then below its enemy) and held
//   weakly; a hit that comes earlier looks it up at once, so no early hit is lost.
// - A hit on the part of a dead enemy only writes the log line. The killing hit pushes this bone alone,
//   along the bullet's flight, once the enemy has turned the body into a ragdoll.

#include "core/EnumController.h"
#include "core/Interfaces.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"

namespace ks {

class EnemyBase;

class BodyPart : public Component, public IFireable {
public:
    // The bone's rest local transform, recorded at creation.
    struct DefaultBoneTransform {
        Vector3 localPosition;
        Quaternion localRotation;
        Vector3 localScale = Vector3::One();
    };

    // Impulse the killing hit gives its bone, along the bullet's forward axis.
    static constexpr float kDeathPush = 30.f;
    // Seconds after the start before the enemy is looked up.
    static constexpr float kFindEnemyDelay = 0.01f;

    DefaultBoneTransform defaultBoneTransform;
    Ref<EnemyBase> enemy;
    BodyPartType bodyPartType = BodyPartType::Head;
    Ref<Rigidbody> partBody;
    Vector3 defaultScale = Vector3::One();

    void Awake() override;
    void Start() override;

    void OnInteractBullet(Transform& bulletTransform, float damage) override;
    // Sets bodyPartType from the bone's name; a name outside the table keeps the type it had.
    void SetBodyPartType();

    // The hit reaction a hit on this kind of part plays.
    static MainAnimations HitReactionOf(BodyPartType type);
    // The part a bone of this name is; false for a name outside the table.
    static bool TypeOfBone(std::string_view boneName, BodyPartType& type);

private:
    void SaveBoneTransform();
    Routine FindEnemy();
    EnemyBase* Enemy();
};

}  // namespace ks
