#pragma once
// Rigidbody: puts its object under physics control, or lets a kinematic object push others.
// Design notes:
// - A dynamic body is moved by the simulation and writes its world pose back to its transform after each
//   step; a kinematic body follows its transform at each step and pushes dynamic bodies out of its way.
//   Moving a dynamic body's transform by hand teleports it (its velocity is kept). The triggers of a body
//   report what they pass through between steps; Teleport makes a move a jump instead (no sweep, and a
//   kinematic body derives no speed from it).
// - The body takes every collider on its object, and on child objects that have no body of their own.
//   Its centre of mass is the volume-weighted centre of those colliders (triggers excluded).
// - Switching kinematic on or off (SetKinematic) applies at once, so an impulse right after the switch
//   acts on the freshly dynamic body; the body starts from rest at its transform's current pose.
// - Forces and velocities do nothing while the body is kinematic, disabled or its object inactive.
// - Angular values are in radians per second, as physics code expects.

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace ks {

class PhysicsWorld;

enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // metres per second squared over the next step, whatever the mass
    Impulse,         // newton seconds, at once
    VelocityChange,  // metres per second, at once, whatever the mass
};

class Rigidbody final : public Component {
public:
    float mass = 1.0f;          // kilograms
    float drag = 0.0f;          // linear damping, fraction of the velocity lost per second (0..1)
    float angularDrag = 0.05f;  // angular damping, same unit
    bool useGravity = true;
    bool isKinematic = false;
    // Kinetic energy per kilogram (J/kg) below which the body may come to rest: it sleeps once, for 0.4 s,
    // both its speed has stayed under sqrt(2 x this) and its turn has carried less than this about any
    // axis. The default, 0.005, rests only what is nearly still (0.1 m/s); a ragdoll takes more.
    float sleepThreshold = 0.005f;

    // Switches between kinematic and dynamic at once.
    void SetKinematic(bool kinematic);
    bool IsKinematic() const { return isKinematic; }

    // Puts the object at a world pose as a jump: its triggers do not sweep the way from where they were, and
    // a kinematic body pushes nothing with the speed of the jump. Activating or enabling the body, or
    // moving a dynamic body's transform, is a jump already.
    void Teleport(const Vector3& position, const Quaternion& rotation);
    void Teleport(const Vector3& position);  // keeps the rotation

    // Pushes the body through its centre of mass.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Pushes the body at a world point, which also turns it.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Turns the body about a world axis (length is the strength).
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

    // Linear velocity in metres per second (a kinematic body reports the speed it followed its transform at).
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& velocity);
    // Angular velocity in radians per second about world axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& velocity);
    // World position of the centre of mass.
    Vector3 WorldCenterOfMass() const;
    // True while the simulation has put the body to rest; forces and velocity changes wake it.
    bool IsSleeping() const;
    void WakeUp();

    // Joins the scene's physics world, taking its colliders / leaves it, leaving its colliders static or to
    // a body further up.
    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;

protected:
    // Counts itself in the scene's world, which readies its record then (see PhysicsWorld::Impl).
    void Attached() override;

private:
    friend class PhysicsWorld;
    // The world that counts this body, from its attachment to its destruction.
    PhysicsWorld* countedBy_ = nullptr;
    // Set while registered; the world is a scene service that outlives every object of its scene.
    PhysicsWorld* world_ = nullptr;
    int slot_ = -1;
};

}  // namespace ks
