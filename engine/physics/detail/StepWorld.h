#pragma once
// Internal to engine/physics: Bullet's dynamics world with one step phase cut to the bodies it changes.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace ks::physics_detail {

class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet damps and predicts every dynamic body, resting ones included (a quaternion round trip each, for
    // the ragdolls lying about a level). A resting body with no speed is left out: damping keeps a zero
    // speed zero, and its predicted pose is read by nothing before the step that wakes it predicts it again
    // (or, woken within a step by a neighbour, integrates it from its pose).
    void predictUnconstraintMotion(btScalar timeStep) override;
};

}  // namespace ks::physics_detail
