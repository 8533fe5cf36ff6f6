/*
 * Readies a gun held by its owner, then hands it over to physics once ParentDied is called.
 */
#include "player/WeaponController.h"

#include "engine/scene/GameObject.h"

namespace ks {

void WeaponController::Awake() {
    weaponSettings.bulletCount = weaponSettings.bulletLimit;
    gunBoddy.Reset(GetComponent<Rigidbody>());
    gunCollider.Reset(GetComponent<Collider>());
    if (Collider* collider = gunCollider.Get()) collider->SetEnabled(false);
}

void WeaponController::ParentDied() {
    transform().SetParent(nullptr, true);
    // Tested apart from the body, so a gun lacking one still gets the other.
    if (Collider* collider = gunCollider.Get()) collider->SetEnabled(true);
    if (Rigidbody* body = gunBoddy.Get()) body->SetKinematic(false);
}

}  // namespace ks
