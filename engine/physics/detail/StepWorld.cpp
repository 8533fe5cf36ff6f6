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

namespace {

// True when Bullet's island pass would wake `other` through a contact with `object`.
bool WakesThrough(const btCollisionObject& object, const btCollisionObject& other) {
    return object.isKinematicObject() && object.getActivationState() != ISLAND_SLEEPING &&
           object.hasContactResponse() && !other.isStaticOrKinematicObject();
}

}  // namespace

// The island pass sets each object's hit fraction to 1, and its island and companion to -1 and -2 when static
// or kinematic, to an island (>= 0) and -1 when dynamic; an island of sleeping bodies stays asleep, and its
// joints and contacts are not solved. The islands' numbers are read only by that pass's own solve, so a
// skipped step leaves nothing behind that differs.
bool StepWorld::IslandsAtRest() const {
    // The quick refusals first: an awake dynamic body, or a contact the pass would wake one through; the walk
    // of every object (thousands in a crowd) only for a step that may skip.
    if (m_predictiveManifolds.size() != 0) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
        if (m_nonStaticRigidBodies[i]->getActivationState() != ISLAND_SLEEPING &&
            !m_nonStaticRigidBodies[i]->isStaticOrKinematicObject())
            return false;
    btDispatcher& dispatcher = *m_dispatcher1;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& m = *dispatcher.getManifoldByIndexInternal(i);
        if (WakesThrough(*m.getBody0(), *m.getBody1()) || WakesThrough(*m.getBody1(), *m.getBody0()))
            return false;
    }
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        const btCollisionObject& o = *m_collisionObjects[i];
        if (o.getHitFraction() != btScalar(1)) return false;
        const bool held = o.isStaticOrKinematicObject()
                              ? o.getIslandTag() == -1 && o.getCompanionId() == -2
                              : o.getActivationState() == ISLAND_SLEEPING && o.getIslandTag() >= 0 &&
                                    o.getCompanionId() == -1;
        if (!held) return false;
    }
    return true;
}

void StepWorld::calculateSimulationIslands() {
    islandsSkipped_ = IslandsAtRest();
    if (!islandsSkipped_) btDiscreteDynamicsWorld::calculateSimulationIslands();
}

void StepWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    if (islandsSkipped_) {
        islandsSkipped_ = false;
        return;
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

}  // namespace ks::physics_detail
