#pragma once
// WeaponController: the component on the root of every gun, the player's and the enemies'.
// Design notes:
// - At creation the magazine is filled and the gun's own rigid body and collider (on its root object) are
//   found and held weakly; the collider is switched off, since a held gun touches nothing.
// - ParentDied drops the gun: it leaves its holder keeping its world pose, its collider comes on and its
//   body turns dynamic, so that it falls and collides. A gun without a body or collider just detaches.

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "player/WeaponSettings.h"

namespace ks {

class WeaponController : public Component {
public:
    // Muzzle: bullets start here (for hand weapons, where the strike originates).
    Ref<Transform> firePoint;
    ks::WeaponSettings weaponSettings;
    // Found at creation.
    Ref<Rigidbody> gunBoddy;
    Ref<Collider> gunCollider;

    Transform* FirePoint() const { return firePoint.Get(); }
    ks::WeaponSettings& WeaponSettings() { return weaponSettings; }
    const ks::WeaponSettings& WeaponSettings() const { return weaponSettings; }

    void Awake() override;

    // The holder died: the gun falls loose under physics.
    void ParentDied();
};

}  // namespace ks
