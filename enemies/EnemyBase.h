#pragma once
// EnemyBase: the component on the root object of every enemy: health and health bar, the model and gun
// it builds when its wave starts, its attack, its hit reactions and its death.
// Design notes:
// - The wave calls Initialize once when it starts: the model comes from the template registry under the
//   enemy, the gun onto the model's mount, and the sibling movement sets off for the first cover. Every
//   call of the virtual operations, also from inside this class, goes to the variant's override.
// - The attack is a timed routine on this component (a firing routine for guns, a strike routine for
//   hand weapons), held in attackRoutine. Starting one always stops the one held first: an enemy whose
//   hit reaction restarted its attack on the way to cover, and that then arrives, runs one routine, not
//   two (two would double its fire rate).
// - FireRoutine's first delay is the lower bound of its opening wait (0 at arrival keeps 0.5..3 s; 0.5
//   after a hit).
// - Each hit pauses the attack until 0.65 s after the last hit: the restart is a tween sequence tagged
//   with this component's identity, as is the health bar's tween, and the next hit kills both unfinished.
// - Death, in order: path tween killed, gun dropped, armour broken, model detached, wave told, ragdoll
//   on, root off. The kill is passed to PlayerLink::enemyKilled.
// - Everything found at Initialize is held weakly and checked at use; a missing model, gun or fire point
//   leaves the enemy standing without that part (an enemy whose gun has no fire point cannot fire).

#include "core/EnumController.h"
#include "engine/physics/RaycastHit.h"
#include "engine/runtime/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "levels/CoverWall.h"

namespace ks {

class AnimationController;
class EnemyMovementBase;
class WeaponController;

class EnemyBase : public Component {
public:
    static constexpr float kDefaultHealth = 100.f;
    // Seconds from the last hit until the attack resumes.
    static constexpr float kHitPause = 0.65f;
    // The hit's damage varies by up to this much either way.
    static constexpr float kDamageVariance = 5.f;
    // Metres above the enemy where its damage number appears, and ahead of it where the number faces.
    static constexpr float kGhostTextHeight = 1.5f;
    static constexpr float kGhostTextAhead = 5.f;

    // --- authored ---
    ks::GunType gunType = ks::GunType::Pistol;
    GunModelType gunModelType = GunModelType::Pistol1;
    float defaultHealth = kDefaultHealth;
    Ref<Transform> healthBarImage;
    EnemySpawnGroupType groupType = EnemySpawnGroupType::BikerGang;
    EnemySpawnType enemyType = EnemySpawnType::V1;
    bool armorActive = false;

    // --- run time ---
    Ref<WeaponController> weaponController;
    Ref<CoverWall> activeCover;
    Ref<AnimationController> animationController;
    Ref<EnemyMovementBase> enemyMovement;
    // The player's root, from the hub's GetPlayerTransform.
    Ref<Transform> player;
    Ref<Transform> firePoint;
    RaycastHit rayHit;
    RoutineHandle attackRoutine;
    SequenceHandle hitReactionSequence;
    float health = 0.f;
    bool canAttack = false;

    ks::GunType GunType() const { return gunType; }
    bool Died() const { return died; }
    // Whether the model's armour set is shown; read by the model's AnimationController when it is made.
    bool ArmorActive() const { return armorActive; }
    bool CanAttack() const { return canAttack; }
    void SetCanAttack(bool value) { canAttack = value; }
    CoverWall* ActiveCover() const;
    void SetActiveCover(CoverWall* cover);
    // The model built by Initialize (it stays in the scene, detached, after death).
    GameObject* Model() const { return model_.Get(); }
    float Health() const { return health; }

    // Builds the enemy and sets it going; called once by its wave when the wave starts.
    virtual void Initialize();
    // Starts the attack at arrival (a bomber blows up instead).
    virtual void SetAttackState(bool active);
    // One hit; `died` tells whether it killed the enemy.
    virtual void Shooted(float damage, MainAnimations hitReactionsAnim, bool& died);
    virtual Routine FireRoutine(float firstDelay);
    virtual Routine CloseAttack();
    // A hit-reaction clip has ended (the model's clip event): back to the cover pose.
    virtual void BackToAttackFromHitReaction();
    // Cross-fades to the pose of the active cover, aiming (false) or firing (true).
    virtual void SetAnimation(bool fire);

    // Adds to health (body armour); the bar is not redrawn.
    void AddHealth(float extraHealth) { health += extraHealth; }
    // The strike of the held hand weapon landed (the model's clip event), with its damage.
    virtual void OnAttacked(float damage);

    // The pose for the cover's type, aiming or firing.
    static MainAnimations CoverPose(CoverType coverType, bool fire);
    // The health bar's fill: health over full health, held to 0..1 (0 for a full health of 0).
    static float HealthFill(float health, float fullHealth);

protected:
    // Stops the attack routine held and starts the one of the gun type.
    void StartAttackRoutine(float firstDelay);
    void StopAttackRoutine();
    // Health and bar of a hit; returns the damage taken (damage plus the variance).
    float TakeDamage(float damage);
    void ShowGhostText(float damage) const;
    void PlayAnimation(MainAnimations animation, float transition) const;
    // Reports this enemy to the EnemyWave above it.
    void ReportToWave();
    // Passes a kill to the player's count.
    void CountKill();

    bool died = false;
    // A bomber that blew up at its cover is its own blast's victim, not the player's.
    bool detonated = false;
    Ref<GameObject> model_;

private:
    void FireOneShot();
    void BuildGun();
    bool OnDied();
};

// The plain enemy: an EnemyBase with no behaviour of its own.
class Enemy : public EnemyBase {};
// An enemy kind of its own name, with no behaviour of its own either.
class EnemyAttackController : public EnemyBase {};

}  // namespace ks
