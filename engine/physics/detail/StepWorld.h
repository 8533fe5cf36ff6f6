#pragma once
// Internal to engine/physics: Bullet's dynamics world with step phases cut to the bodies they change.

#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

namespace ks::physics_detail {

// True when Bullet's saveKinematicState would leave `body` as it is: a kinematic body that stood still
// since the last step and had no speed then (a still pose gives a zero speed, which it already has).
bool KinematicStateKept(const btRigidBody& body);

class StepWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

protected:
    // Bullet damps and predicts every dynamic body, resting ones included (a quaternion round trip each, for
    // the ragdolls lying about a level). A resting body with no speed is left out: damping keeps a zero
    // speed zero, and its predicted pose is read by nothing before the step that wakes it predicts it again
    // (or, woken within a step by a neighbour, integrates it from its pose).
    void predictUnconstraintMotion(btScalar timeStep) override;
    // Bullet derives every awake kinematic body's speed from its move, a rotation difference each; a body
    // that KinematicStateKept finds unchanged is skipped (a standing enemy's bones, about a third of them).
    void saveKinematicState(btScalar timeStep) override;
    // With every dynamic body asleep, Bullet still numbers islands over every object, sorts the joints by
    // island and finds each island asleep, changing nothing. Skipped when the objects already hold what that
    // would leave (see IslandsAtRest); any awake body, or a moving kinematic one touching a dynamic one
    // (which Bullet's island pass wakes), takes Bullet's whole way.
    void calculateSimulationIslands() override;
    void solveConstraints(btContactSolverInfo& solverInfo) override;

private:
    bool IslandsAtRest() const;

    bool islandsSkipped_ = false;  // by this step's calculateSimulationIslands, so its solve is skipped too
};

}  // namespace ks::physics_detail
