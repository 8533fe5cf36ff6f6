#pragma once
// Interfaces: the five small abstract bases through which components of different subsystems touch
// each other without knowing each other's classes.
// Design notes:
// - A component implements one by deriving from it beside Component; it is found on an object with
//   GetComponent<IFireable>() (lookups use dynamic_cast, so interfaces work like component types), and
//   held beyond a call as Ref<IFireable>, which keeps the implementing object's slot.
// - Objects are passed by reference where the caller always has one, by pointer where "none" is a value.

#include "engine/math/Vector3.h"

namespace ks {

class Transform;
class Bullet;
class Slot;

// An object of a pool that wants to hear when it is created and each time it is handed out.
class IPooledObject {
public:
    virtual ~IPooledObject() = default;
    // The pool created this object or handed it out again.
    virtual void ObjectCreated() = 0;
    // Declared for symmetry; the pools never call it.
    virtual void ReturnPool() = 0;
};

// An end-of-level trigger.
class ICollisionGameEnd {
public:
    virtual ~ICollisionGameEnd() = default;
    // Wins or fails the level, as the trigger is set up.
    virtual void OnInteractGameEnd() = 0;
};

// Something a bullet interacts with on contact (the target board).
class ICollisionBullet {
public:
    virtual ~ICollisionBullet() = default;
    // A bullet's trigger touched this object while the bullet could interact.
    virtual void OnInteractBullet(Bullet& bullet) = 0;
};

// Anything a bullet or a blast can damage: the player, an enemy body part, armour.
class IFireable {
public:
    virtual ~IFireable() = default;
    // A hit of `damage` health points, brought by the bullet (or blast) at bulletTransform.
    virtual void OnInteractBullet(Transform& bulletTransform, float damage) = 0;
};

// The merge item being dragged.
class ActiveDragable {
public:
    virtual ~ActiveDragable() = default;
    // The pointer is held; dragPosition is where its ray meets the drag surface (world metres).
    virtual void OnDrag(const Vector3& dragPosition) = 0;
    // The dragged item's collider entered a slot's trigger.
    virtual void OnInteractSlotEnter(Slot& slot) = 0;
    // The dragged item's collider left a slot's trigger.
    virtual void OnInteractSlotLeave(Slot& slot) = 0;
};

}  // namespace ks
