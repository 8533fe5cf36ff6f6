#pragma once
// Internal to engine/physics: Bullet's narrow phase for a capsule or sphere against a box, through the exact
// contacts of RoundedBoxContact.h instead of GJK and EPA (Bullet has none of its own for capsules; its
// sphere-box one is compiled out). Registered with a world's dispatcher for the step's contacts only:
// queries keep Bullet's closest-point algorithms.

#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

class btCollisionDispatcher;
class btPersistentManifold;

namespace ks::physics_detail {

class RoundedBoxAlgorithm : public btActivatingCollisionAlgorithm {
public:
    // swapped: the box is the first object of the pair.
    RoundedBoxAlgorithm(const btCollisionAlgorithmConstructionInfo& info,
                        const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                        bool swapped);
    ~RoundedBoxAlgorithm() override;
    RoundedBoxAlgorithm(const RoundedBoxAlgorithm&) = delete;
    RoundedBoxAlgorithm& operator=(const RoundedBoxAlgorithm&) = delete;

    void processCollision(const btCollisionObjectWrapper* first, const btCollisionObjectWrapper* second,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1.0f;
    }
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* first,
                                                       const btCollisionObjectWrapper* second) override;
    };

private:
    btPersistentManifold* manifold_ = nullptr;
    bool ownManifold_ = false;
    bool swapped_ = false;
};

// Makes `dispatcher` use the algorithm for capsule-box and sphere-box pairs, either way round. The create
// functions must outlive the dispatcher's use of them.
void RegisterRoundedBox(btCollisionDispatcher& dispatcher, RoundedBoxAlgorithm::CreateFunc& direct,
                        RoundedBoxAlgorithm::CreateFunc& swapped);

}  // namespace ks::physics_detail
