/*
 * Turns each capsule-box or sphere-box pair that the dispatcher hands over into manifold points.
 * The registered create functions build one algorithm per pair, already told which side is the
 * box, and the constructor makes sure there is a manifold to write to. Each processCollision then
 * moves the round shape's core segment into the box's frame, asks RoundedSegmentBoxContacts for at
 * most two contacts and returns them in world space.
 */
#include "engine/physics/detail/RoundedBoxAlgorithm.h"

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include <initializer_list>
#include <new>

#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/RoundedBoxContact.h"

namespace ks::physics_detail {

RoundedBoxAlgorithm::RoundedBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                                         const btCollisionObjectWrapper* first,
                                         const btCollisionObjectWrapper* second, bool swapped)
    : btActivatingCollisionAlgorithm(info, first, second), manifold_(info.m_manifold), swapped_(swapped) {
    const btCollisionObject* round = (swapped ? second : first)->getCollisionObject();
    const btCollisionObject* box = (swapped ? first : second)->getCollisionObject();
    // A manifold passed in belongs to the caller; only one obtained here is released by the
    // destructor. The round object goes first whatever the pair order, so the box is body B, the
    // side whose normal and point addContactPoint expects.
    if (!manifold_ && m_dispatcher->needsCollision(round, box)) {
        manifold_ = m_dispatcher->getNewManifold(round, box);
        ownManifold_ = true;
    }
}

RoundedBoxAlgorithm::~RoundedBoxAlgorithm() {
    if (ownManifold_ && manifold_) m_dispatcher->releaseManifold(manifold_);
}

void RoundedBoxAlgorithm::processCollision(const btCollisionObjectWrapper* first,
                                           const btCollisionObjectWrapper* second, const btDispatcherInfo&,
                                           btManifoldResult* result) {
    // Null when needsCollision turned the pair down at construction.
    if (!manifold_) return;
    const btCollisionObjectWrapper* roundWrap = swapped_ ? second : first;
    const btCollisionObjectWrapper* boxWrap = swapped_ ? first : second;
    result->setPersistentManifold(manifold_);

    const btCollisionShape* shape = roundWrap->getCollisionShape();
    // A sphere keeps halfSegment at 0, so both segment ends fall on its centre and `up` has no
    // effect.
    float radius = 0.0f;
    float halfSegment = 0.0f;
    int up = 1;
    if (shape->getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto* capsule = static_cast<const btCapsuleShape*>(shape);
        radius = capsule->getRadius();
        halfSegment = capsule->getHalfHeight();
        up = capsule->getUpAxis();
    } else {
        radius = static_cast<const btSphereShape*>(shape)->getRadius();
    }
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btTransform& boxPose = boxWrap->getWorldTransform();
    const btTransform local = boxPose.inverseTimes(roundWrap->getWorldTransform());
    const btVector3 half = local.getBasis().getColumn(up) * halfSegment;
    // Gaps up to this distance still give contacts, so a pair can have points before it touches.
    const float reach = manifold_->getContactBreakingThreshold() + result->m_closestPointDistanceThreshold;
    const BoxContacts contacts =
        RoundedSegmentBoxContacts(ToKs(local.getOrigin() - half), ToKs(local.getOrigin() + half), radius,
                                  ToKs(box->getHalfExtentsWithMargin()), reach);
    // Depth is negative in penetration: an upright capsule of radius 0.3 whose lower segment end
    // is 0.25 above the top face gives 0.25 - 0.3 = -0.05.
    for (int i = 0; i < contacts.count; ++i) {
        const BoxContact& c = contacts.points[i];
        result->addContactPoint(boxPose.getBasis() * ToBt(c.normal), boxPose * ToBt(c.pointOnBox), c.depth);
    }
    // Refreshing drops old points that have separated or drifted; a borrowed manifold is left to
    // its owner.
    if (ownManifold_ && manifold_->getNumContacts() > 0) result->refreshContactPoints();
}

void RoundedBoxAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // A borrowed manifold is left out, since its owner reports it.
    if (manifold_ && ownManifold_) manifolds.push_back(manifold_);
}

btCollisionAlgorithm* RoundedBoxAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* first,
    const btCollisionObjectWrapper* second) {
    // The memory is the dispatcher's, hence placement new: it must go back through
    // freeCollisionAlgorithm, not delete.
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(RoundedBoxAlgorithm));
    return new (memory) RoundedBoxAlgorithm(info, first, second, m_swapped);
}

// `direct` must be built with swapped false and `swapped` with true, or processCollision casts the
// shapes to the wrong types.
void RegisterRoundedBox(btCollisionDispatcher& dispatcher, RoundedBoxAlgorithm::CreateFunc& direct,
                        RoundedBoxAlgorithm::CreateFunc& swapped) {
    for (const int round : {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(round, BOX_SHAPE_PROXYTYPE, &direct);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, round, &swapped);
    }
}

}  // namespace ks::physics_detail
