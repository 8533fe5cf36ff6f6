/*
 * Flies a pooled bullet object along a tween and settles the hit when the tween ends, so damage
 * rests on the stored target and not on a physics contact. Push starts either an aimed flight or a
 * miss; both completions, like a refused shot, end in ReturnPool. The returned_ flag, set there
 * and cleared in OnEnable, separates one hand-out from the next.
 */
#include "player/Bullet.h"

#include "core/Interfaces.h"
#include "core/SceneObjectExtension.h"
#include "enemies/EnemyBase.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "player/PlayerController.h"

namespace ks {

void Bullet::Push(BulletType bulletType, Vector3 targetPos, Transform* target, float damage) {
    if (returned_) return;
    if (target && IsOwnSide(bulletType, *target)) {
        ReturnPool();
        return;
    }
    // A bullet pushed again while it flies carries the new shot only.
    Tween::Kill(gameObject());
    // Also stops the delayed call of an earlier miss, which would otherwise set canInteract in the
    // middle of this new flight.
    ClearInteraction();
    ShowParticle(true);
    transform().LookAt(targetPos);
    inFlight_ = true;

    const Ref<Bullet> self(this);
    if (!target) {
        target_.Reset();
        damage_ = 0.f;
        Tween::Move(transform(), transform().Forward() * kMissDistance, kMissDistance * kSecondsPerMetre)
            .SetRelative()
            .SetEase(Ease::Linear)
            .SetId(gameObject())
            .OnStart([self] {
                Bullet* bullet = self.Get();
                if (!bullet) return;
                bullet->interactCall_ = Run::After(kInteractDelay, [self] {
                    if (Bullet* late = self.Get()) late->canInteract = true;
                });
            })
            .OnComplete([self] {
                if (Bullet* bullet = self.Get()) bullet->ReturnPool();
            });
        return;
    }
    target_.Reset(target);
    damage_ = damage;
    // The time grows with distance so that the speed stays the same: a hit 20 m away takes 20 *
    // 0.015 = 0.3 s.
    const float seconds = Vector3::Distance(transform().Position(), targetPos) * kSecondsPerMetre;
    Tween::Move(transform(), targetPos, seconds).SetEase(Ease::Linear).SetId(gameObject()).OnComplete([self] {
        if (Bullet* bullet = self.Get()) bullet->Arrive();
    });
}

void Bullet::ReturnPool() {
    if (returned_) return;
    // Set before the teardown, so a call that comes back here during it ends at the guard above.
    returned_ = true;
    inFlight_ = false;
    ShowParticle(false);
    Tween::Kill(gameObject());
    ClearInteraction();
    target_.Reset();
    SceneObjectExtension::ReturnPool(gameObject(), poolType, 0.f);
}

bool Bullet::IsOwnSide(BulletType bulletType, const Transform& target) {
    switch (bulletType) {
        case BulletType::FromEnemy:
            return target.gameObject().GetComponentInParent<EnemyBase>() != nullptr;
        case BulletType::FromPlayer:
            return target.gameObject().GetComponent<PlayerController>() != nullptr;
    }
    // Reached only by a value outside the two sides; such a bullet is refused by nobody and flies.
    return false;
}

void Bullet::OnEnable() {
    // Handed out (again): a fresh shot.
    returned_ = false;
    inFlight_ = false;
    ClearInteraction();
}

void Bullet::OnTriggerEnter(Collider& other) {
    if (!canInteract) return;
    // Nothing here ends the flight; the absorber gets the bullet itself and decides.
    if (ICollisionBullet* absorber = other.gameObject().GetComponent<ICollisionBullet>())
        absorber->OnInteractBullet(*this);
}

void Bullet::Arrive() {
    Transform* target = target_.Get();
    const float damage = damage_;
    if (target)
        if (IFireable* fireable = target->gameObject().GetComponent<IFireable>())
            fireable->OnInteractBullet(transform(), damage);
    ReturnPool();
}

void Bullet::ShowParticle(bool shown) const {
    if (GameObject* trail = particle.Get()) trail->SetActive(shown);
}

void Bullet::ClearInteraction() {
    canInteract = false;
    Run::Stop(interactCall_);
    interactCall_ = {};
}

}  // namespace ks
