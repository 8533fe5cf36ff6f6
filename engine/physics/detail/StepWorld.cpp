#include "engine/physics/detail/StepWorld.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

namespace ks::physics_detail {

namespace {

bool SameTransform(const btTransform& a, const btTransform& b) {
    const btMatrix3x3& m = a.getBasis();
    const btMatrix3x3& n = b.getBasis();
    return a.getOrigin() == b.getOrigin() && m[0] == n[0] && m[1] == n[1] && m[2] == n[2];
}

}  // namespace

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

bool KinematicStateKept(const btRigidBody& body) {
    return SameTransform(body.getWorldTransform(), body.getInterpolationWorldTransform()) &&
           body.getLinearVelocity().isZero() && body.getAngularVelocity().isZero() &&
           body.getInterpolationLinearVelocity().isZero() && body.getInterpolationAngularVelocity().isZero();
}

void StepWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btRigidBody* body = btRigidBody::upcast(m_collisionObjects[i]);
        if (!body || body->getActivationState() == ISLAND_SLEEPING || !body->isKinematicObject()) continue;
        if (!KinematicStateKept(*body)) body->saveKinematicState(timeStep);
    }
}

}  // namespace ks::physics_detail
