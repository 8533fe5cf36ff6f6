#include "engine/physics/detail/StepWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace ks::physics_detail {

void StepWorld::predictUnconstraintMotion(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isStaticOrKinematicObject()) continue;
        if (body->getActivationState() == ISLAND_SLEEPING && body->getLinearVelocity().isZero() &&
            body->getAngularVelocity().isZero())
            continue;
        body->applyDamping(timeStep);
        body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
    }
}

}  // namespace ks::physics_detail
