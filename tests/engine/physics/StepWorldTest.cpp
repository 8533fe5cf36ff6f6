// The step phases StepWorld cuts short give the bits Bullet's own world gives, side by side in both worlds:
// kinematic bodies scripted through moves, turns and stops; sleeping boxes left alone, run into, pushed, or
// joined by a box dropped beside them. Then, through the facade, a kinematic body that stops reads no
// speed, one that stood still pushes and wakes what it runs into, and rays find moving bodies where they are.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionDispatch/btDefaultCollisionConfiguration.h>
#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/ConstraintSolver/btSequentialImpulseConstraintSolver.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/physics/detail/StepWorld.h"
#include "tests/engine/physics/PhysicsFixture.h"

namespace ks::test {
namespace {

// A Bullet world of the given kind (Bullet's own or ours) with its parts.
template <class World>
struct BulletWorld {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    World world{&dispatcher, &broadphase, &solver, &configuration};
};

// A kinematic box alone in a world of the given kind.
template <class World>
struct Rig : BulletWorld<World> {
    using BulletWorld<World>::world;
    btBoxShape shape{btVector3(0.5f, 0.5f, 0.5f)};
    btRigidBody body{0.0f, nullptr, &shape};

    Rig() {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        body.setActivationState(DISABLE_DEACTIVATION);
        world.addRigidBody(&body);
    }
    ~Rig() { world.removeRigidBody(&body); }
};

bool SameBits(const btVector3& a, const btVector3& b) {
    return a.x() == b.x() && a.y() == b.y() && a.z() == b.z();
}

// The pose of a script's step: where it stands and how it is turned (about an axis of its own).
struct Pose {
    btVector3 position;
    btVector3 axis;
    float angle;
};

TEST(StepWorldTest, KinematicSpeedsMatchBulletsOwnWorldStepByStep) {
    struct Case {
        const char* name;
        std::vector<Pose> poses;  // one per step, each held for as many steps as it repeats
    };
    const btVector3 up(0, 1, 0);
    const btVector3 tilted = btVector3(1, 2, 3).normalized();
    const Case cases[] = {
        {"standing still from the start", {{{0, 0, 0}, up, 0}, {{0, 0, 0}, up, 0}, {{0, 0, 0}, up, 0}}},
        {"moving, then stopping",
         {{{0, 0, 0}, up, 0},
          {{0.1f, 0, 0}, up, 0},
          {{0.2f, 0, 0}, up, 0},
          {{0.2f, 0, 0}, up, 0},
          {{0.2f, 0, 0}, up, 0}}},
        {"turning, then stopping turned",
         {{{0, 0, 0}, tilted, 0.3f},
          {{0, 0, 0}, tilted, 0.5f},
          {{0, 0, 0}, tilted, 0.5f},
          {{0, 0, 0}, tilted, 0.5f}}},
        {"stopping, then moving again",
         {{{1, 2, 3}, up, 2.0f},
          {{1, 2, 3}, up, 2.0f},
          {{1, 2, 3}, up, 2.0f},
          {{1, 2, 3.05f}, up, 2.1f},
          {{1, 2, 3.1f}, up, 2.2f},
          {{1, 2, 3.1f}, up, 2.2f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig<btDiscreteDynamicsWorld> plain;
        Rig<physics_detail::StepWorld> cut;
        for (size_t i = 0; i < c.poses.size(); ++i) {
            SCOPED_TRACE(i);
            const Pose& p = c.poses[i];
            const btTransform pose(btQuaternion(p.axis, p.angle), p.position);
            for (btRigidBody* body : {&plain.body, &cut.body}) body->setWorldTransform(pose);
            plain.world.stepSimulation(kStep, 0, kStep);
            cut.world.stepSimulation(kStep, 0, kStep);
            EXPECT_TRUE(SameBits(plain.body.getLinearVelocity(), cut.body.getLinearVelocity()));
            EXPECT_TRUE(SameBits(plain.body.getAngularVelocity(), cut.body.getAngularVelocity()));
            EXPECT_TRUE(SameBits(plain.body.getInterpolationWorldTransform().getOrigin(),
                                 cut.body.getInterpolationWorldTransform().getOrigin()));
        }
    }
}

// The skip rests on Bullet finding no speed between a pose and itself, whatever the turn: checked over turns
// spread about the sphere of axes and the whole range of angles.
TEST(StepWorldTest, BulletFindsNoSpeedBetweenATurnedPoseAndItself) {
    Rig<btDiscreteDynamicsWorld> plain;
    int moving = 0;
    for (int i = 0; i < 2000; ++i) {
        const float t = static_cast<float>(i);
        const btVector3 axis =
            btVector3(std::sin(t * 0.37f), std::cos(t * 0.91f), std::sin(t * 1.73f) + 0.01f);
        const btTransform pose(btQuaternion(axis.normalized(), t * 0.0137f), btVector3(t * 0.01f, 1, -t));
        plain.body.setWorldTransform(pose);
        plain.body.setInterpolationWorldTransform(pose);
        plain.body.saveKinematicState(kStep);
        if (!plain.body.getLinearVelocity().isZero() || !plain.body.getAngularVelocity().isZero()) ++moving;
    }
    EXPECT_EQ(moving, 0);
}

// A floor, two boxes that settle and fall asleep on it (one stacked, joined to the other by a point joint
// when asked), and a kinematic pusher off to the side, in a world of the given kind.
template <class World>
struct Yard : BulletWorld<World> {
    using BulletWorld<World>::world;
    btBoxShape floorShape{btVector3(10, 0.5f, 10)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btCollisionObject floor;
    std::unique_ptr<btRigidBody> boxes[2];
    btRigidBody pusher{0.0f, nullptr, &boxShape};
    std::unique_ptr<btPoint2PointConstraint> joint;

    explicit Yard(bool jointed) {
        world.setGravity(btVector3(0, -9.81f, 0));
        floor.setCollisionShape(&floorShape);
        floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world.addCollisionObject(&floor);
        for (int i = 0; i < 2; ++i) {
            btVector3 inertia;
            boxShape.calculateLocalInertia(1.0f, inertia);
            boxes[i] = std::make_unique<btRigidBody>(1.0f, nullptr, &boxShape, inertia);
            boxes[i]->setWorldTransform(
                btTransform(btQuaternion::getIdentity(), btVector3(0.1f * i, 0.5f + 1.01f * i, 0)));
            world.addRigidBody(boxes[i].get());
        }
        if (jointed) {
            joint = std::make_unique<btPoint2PointConstraint>(*boxes[0], *boxes[1], btVector3(0, 0.5f, 0),
                                                              btVector3(0, -0.5f, 0));
            world.addConstraint(joint.get());
        }
        pusher.setCollisionFlags(pusher.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        pusher.setActivationState(DISABLE_DEACTIVATION);
        pusher.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(-3, 0.5f, 0)));
        world.addRigidBody(&pusher);
    }
    ~Yard() {
        if (joint) world.removeConstraint(joint.get());
        world.removeRigidBody(&pusher);
        for (auto& box : boxes) world.removeRigidBody(box.get());
        world.removeCollisionObject(&floor);
    }
    void Step() { world.stepSimulation(kStep, 0, kStep); }
};

bool SameState(const btRigidBody& a, const btRigidBody& b) {
    const btTransform& s = a.getWorldTransform();
    const btTransform& t = b.getWorldTransform();
    return a.getActivationState() == b.getActivationState() && SameBits(s.getOrigin(), t.getOrigin()) &&
           SameBits(s.getBasis()[0], t.getBasis()[0]) && SameBits(s.getBasis()[1], t.getBasis()[1]) &&
           SameBits(a.getLinearVelocity(), b.getLinearVelocity()) &&
           SameBits(a.getAngularVelocity(), b.getAngularVelocity());
}

TEST(StepWorldTest, SleepingIslandsWakeAndMoveAsInBulletsOwnWorld) {
    enum class Disturbance { None, PusherRunsIn, Impulse, BoxAdded };
    struct Case {
        const char* name;
        bool jointed;
        Disturbance disturbance;  // after both boxes fell asleep
    };
    const Case cases[] = {
        {"left alone", false, Disturbance::None},
        {"jointed, left alone", true, Disturbance::None},
        {"a kinematic body runs into them", false, Disturbance::PusherRunsIn},
        {"jointed, a kinematic body runs into them", true, Disturbance::PusherRunsIn},
        {"jointed, the lower one pushed", true, Disturbance::Impulse},
        {"a box dropped beside them", false, Disturbance::BoxAdded},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Yard<btDiscreteDynamicsWorld> plain(c.jointed);
        Yard<physics_detail::StepWorld> cut(c.jointed);
        btVector3 inertia;
        plain.boxShape.calculateLocalInertia(1.0f, inertia);
        btRigidBody plainExtra(1.0f, nullptr, &plain.boxShape, inertia);
        btRigidBody cutExtra(1.0f, nullptr, &cut.boxShape, inertia);
        int step = 0;
        auto compare = [&] {
            SCOPED_TRACE(step);
            for (int i = 0; i < 2; ++i) ASSERT_TRUE(SameState(*plain.boxes[i], *cut.boxes[i]));
        };
        for (; step < 400 && plain.boxes[1]->getActivationState() != ISLAND_SLEEPING; ++step) {
            plain.Step();
            cut.Step();
            compare();
            if (HasFatalFailure()) return;
        }
        ASSERT_EQ(cut.boxes[0]->getActivationState(), ISLAND_SLEEPING);
        ASSERT_EQ(cut.boxes[1]->getActivationState(), ISLAND_SLEEPING);
        const btVector3 rest = cut.boxes[1]->getWorldTransform().getOrigin();
        for (int i = 0; i < 100; ++i, ++step) {
            if (i == 10) {
                if (c.disturbance == Disturbance::Impulse)
                    for (btRigidBody* box : {plain.boxes[0].get(), cut.boxes[0].get()}) {
                        box->activate(true);
                        box->applyCentralImpulse(btVector3(2, 0, 0));
                    }
                if (c.disturbance == Disturbance::BoxAdded) {
                    const btTransform drop(btQuaternion::getIdentity(), btVector3(1.5f, 2, 0));
                    plainExtra.setWorldTransform(drop);
                    cutExtra.setWorldTransform(drop);
                    plain.world.addRigidBody(&plainExtra);
                    cut.world.addRigidBody(&cutExtra);
                }
            }
            if (i >= 10 && c.disturbance == Disturbance::PusherRunsIn)
                for (btRigidBody* pusher : {&plain.pusher, &cut.pusher}) {
                    btTransform pose = pusher->getWorldTransform();
                    pose.getOrigin() += btVector3(0.05f, 0, 0);
                    pusher->setWorldTransform(pose);
                }
            plain.Step();
            cut.Step();
            compare();
            if (HasFatalFailure()) return;
            if (c.disturbance == Disturbance::BoxAdded && i >= 10) {
                ASSERT_TRUE(SameState(plainExtra, cutExtra));
            }
        }
        const float moved = (cut.boxes[1]->getWorldTransform().getOrigin() - rest).length();
        if (c.disturbance == Disturbance::None) {
            EXPECT_EQ(moved, 0.0f);
        } else if (c.disturbance != Disturbance::BoxAdded) {
            EXPECT_GT(moved, 0.05f);
        }
        if (c.disturbance == Disturbance::BoxAdded) {
            plain.world.removeRigidBody(&plainExtra);
            cut.world.removeRigidBody(&cutExtra);
        }
    }
}

class KinematicRestTest : public PhysicsTest {};

TEST_F(KinematicRestTest, AKinematicBodyThatStopsReadsNoSpeed) {
    struct Case {
        const char* name;
        Vector3 move;       // per step, for five steps
        float turnDegrees;  // per step, about y
    };
    const Case cases[] = {
        {"moved", {0.05f, 0, 0}, 0}, {"turned", {}, 10}, {"moved and turned", {0, 0.02f, 0.03f}, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene = &engine.CreateEmptyScene("Stops");
        BoxCollider& box = Box("Lift", {0, 2, 0});
        Rigidbody& body = box.gameObject().AddComponent<Rigidbody>();
        body.isKinematic = true;
        Steps(1);
        for (int i = 0; i < 5; ++i) {
            box.transform().Translate(c.move, Space::World);
            box.transform().Rotate({0, c.turnDegrees, 0}, Space::World);
            Steps(1);
        }
        EXPECT_GT(body.Velocity().Magnitude() + body.AngularVelocity().Magnitude(), 0.1f);
        Steps(1);
        EXPECT_EQ(body.Velocity(), Vector3::Zero());
        EXPECT_EQ(body.AngularVelocity(), Vector3::Zero());
        Steps(3);
        EXPECT_EQ(body.Velocity(), Vector3::Zero());
        EXPECT_EQ(body.AngularVelocity(), Vector3::Zero());
    }
}

TEST_F(KinematicRestTest, AKinematicBodyThatStoodStillPushesAndWakesASleepingOne) {
    Ground();
    BoxCollider& pusher = Box("Pusher", {-3, 0.5f, 0});
    pusher.gameObject().AddComponent<Rigidbody>().isKinematic = true;
    BoxCollider& crate = Box("Crate", {0, 0.5f, 0});
    Rigidbody& crateBody = crate.gameObject().AddComponent<Rigidbody>();
    Steps(100);  // the crate settles and sleeps; the pusher stands still all along
    ASSERT_TRUE(crateBody.IsSleeping());
    for (int i = 0; i < 60; ++i) {
        pusher.transform().Translate({0.05f, 0, 0}, Space::World);
        Steps(1);
    }
    EXPECT_GT(crate.transform().Position().x, 0.9f);
}

// The broadphase keeps moving bodies in grown boxes, looked through by queries: a ray still finds a moving
// body where it is and misses just beside it, at a bone's sway, a walk, a run and a jump per step.
TEST_F(KinematicRestTest, RaysFindAMovingBodyWhereItIsAtAnySpeed) {
    const float speeds[] = {0.002f, 0.05f, 0.4f, 3.0f};  // metres per step
    for (float speed : speeds) {
        SCOPED_TRACE(speed);
        scene = &engine.CreateEmptyScene("Runs");
        BoxCollider& box = Box("Runner", {0, 0, 0});
        box.gameObject().AddComponent<Rigidbody>().isKinematic = true;
        Steps(1);
        for (int i = 0; i < 10; ++i) {
            box.transform().Translate({speed, 0, 0}, Space::World);
            Steps(1);
            const float x = box.transform().Position().x;
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x + 0.45f, 5, 0}, Vector3::Down(), hit));
            EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
            EXPECT_FALSE(Physics::Raycast({x - 0.55f, 5, 0}, Vector3::Down(), hit));
            EXPECT_FALSE(Physics::Raycast({x + 0.55f, 5, 0}, Vector3::Down(), hit));
        }
    }
}

}  // namespace
}  // namespace ks::test
