// The ragdoll at run time: the stored animated state, colliders ignoring each other, the switch both ways,
// hits on body parts (reaction by part, dead enemies, the push of the killing hit), and a dead body that
// falls, comes to rest on the ground and stays in one piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/SceneObjectExtension.h"
#include "engine/assets/Instantiate.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "ragdoll/BodyPart.h"
#include "tests/ragdoll/RagdollTestSupport.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

using ragdoll_test::HitProbe;

// Hits are delivered by calling OnInteractBullet directly on a bone's BodyPart, with a plain
// object standing in for the bullet. The HitProbe enemy records what reaches it, and the physics
// system simulates the body once it goes limp.
class RagdollControllerTest : public test::GameTest {
protected:
    RagdollControllerTest() { game.engine.AddSystem(&physics); }
    ~RagdollControllerTest() override {
        // Members of this class are destroyed before those of the base class, so the engine has to
        // let go of the physics system here, before it outlives it.
        game.engine.RemoveSystem(&physics);
        AssetDatabase::ClearCache();
    }

    void SetUp() override {
        TypeRegistry::Instance().Component<HitProbe>("HitProbe").Base<EnemyBase>();
        model = ragdoll_test::RagdollModel();
        ASSERT_NE(model, nullptr);
        // The ground box is 1 high with its centre at y = -0.5, so its top lies at y = 0. The
        // height limits in the falling test rely on that.
        game.BuildScene(R"([
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [40, 1, 40]}]},
            {"name": "Enemy", "components": [{"type": "HitProbe"}]},
            {"name": "Bullet", "position": [0, 1, -3]}
        ])");
        enemy = game.ActiveScene().Find("Enemy")->GetComponent<HitProbe>();
        // The body is placed below the enemy object, and the enemy pointer is read first because
        // its transform is the parent.
        body = &InstantiateIn(game.ActiveScene(), *model, &enemy->transform());
        ragdoll = body->GetComponent<RagdollController>();
        ASSERT_NE(ragdoll, nullptr);
        // Starts, then the body parts' 0.01 s lookup of their enemy.
        game.engine.RunFrames(3);
    }

    // Searches all depths below the body, not the whole scene. The name must exist in the model,
    // since the result is dereferenced even after a failed check.
    GameObject& Bone(const std::string& name) const {
        Transform* bone = SceneObjectExtension::FindDeepChild(body->transform(), name);
        EXPECT_NE(bone, nullptr) << name;
        return bone->gameObject();
    }
    Transform& BulletAt() { return game.ActiveScene().Find("Bullet")->transform(); }

    PhysicsSystem physics;
    const Template* model = nullptr;
    HitProbe* enemy = nullptr;
    GameObject* body = nullptr;
    RagdollController* ragdoll = nullptr;
};

TEST_F(RagdollControllerTest, AModelIsStoredAnimatedWithItsListsFilled) {
    // Reads the template itself, so this is the stored state before any Start has run; only the
    // last check of the test looks at the live instance.
    const RagdollController& stored = *model->Root().GetComponent<RagdollController>();
    EXPECT_EQ(stored.animator.Get(), model->Root().GetComponent<Animator>());
    // The same 11 appears as the 11 rows of the reaction table and, in the falling test, as 10
    // joints: a tree of 11 bodies has 10 links.
    ASSERT_EQ(stored.rigidbodies.size(), 11u);
    ASSERT_EQ(stored.colliders.size(), 11u);
    for (const Ref<Rigidbody>& b : stored.rigidbodies) EXPECT_TRUE(b->isKinematic) << b->Name();
    for (const Ref<Collider>& c : stored.colliders) EXPECT_TRUE(c->Enabled()) << c->Name();
    EXPECT_TRUE(ragdoll->animator->Enabled());
}

TEST_F(RagdollControllerTest, TheRagdollsCollidersIgnoreEachOtherButNotTheGround) {
    const Collider* ground = game.ActiveScene().Find("Ground")->GetComponent<Collider>();
    for (const Ref<Collider>& a : ragdoll->colliders) {
        EXPECT_FALSE(Physics::GetIgnoreCollision(*a, *ground)) << a->Name();
        // Walks both orders of each pair, 11 * 10 = 110 checks, so the ignore setting must also
        // read the same with its arguments swapped.
        for (const Ref<Collider>& b : ragdoll->colliders) {
            if (a == b) continue;
            EXPECT_TRUE(Physics::GetIgnoreCollision(*a, *b)) << a->Name() << " / " << b->Name();
        }
    }
}

TEST_F(RagdollControllerTest, TheSwitchHandsTheBodyToPhysicsAndBack) {
    ragdoll->SetRagdollActive(true);
    // A running animator would keep writing the bones' poses against the simulation, so the two
    // must not drive the body together.
    EXPECT_FALSE(ragdoll->animator->Enabled());
    for (const Ref<Rigidbody>& b : ragdoll->rigidbodies) EXPECT_FALSE(b->IsKinematic()) << b->Name();
    for (const Ref<Collider>& c : ragdoll->colliders)
        EXPECT_TRUE(c->Enabled()) << "shots still hit a dead body";
    // Starts from the active state set above, so this checks a real change back and not just the
    // initial values.
    ragdoll->SetRagdollActive(false);
    EXPECT_TRUE(ragdoll->animator->Enabled());
    for (const Ref<Rigidbody>& b : ragdoll->rigidbodies) EXPECT_TRUE(b->IsKinematic()) << b->Name();
}

TEST_F(RagdollControllerTest, AHitOnAPartCallsTheEnemyWithThatPartsReactionAndTheFullDamage) {
    struct Case {
        const char* bone;
        MainAnimations reaction;
    };
    const std::vector<Case> cases = {
        {"mixamorig:Head", MainAnimations::HeadHitReaction},
        {"mixamorig:Hips", MainAnimations::HipsHitReaction},
        {"mixamorig:Spine1", MainAnimations::SpineHitReaction},
        {"mixamorig:LeftArm", MainAnimations::LeftArmHitReaction},
        {"mixamorig:LeftForeArm", MainAnimations::LeftElbowHitReaction},
        {"mixamorig:RightArm", MainAnimations::RightArmHitReaction},
        {"mixamorig:RightForeArm", MainAnimations::RightElbowHitReaction},
        {"mixamorig:LeftUpLeg", MainAnimations::LeftUpperLegHitReaction},
        {"mixamorig:LeftLeg", MainAnimations::LeftLegHitReaction},
        {"mixamorig:RightUpLeg", MainAnimations::RightUpperLegHitReaction},
        {"mixamorig:RightLeg", MainAnimations::RightLegHitReaction},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bone);
        // One enemy serves all the cases, so its record is cleared for each; the count of 1 below
        // then also shows that a hit is not reported twice.
        enemy->hits.clear();
        game.log.Clear();
        Bone(c.bone).GetComponent<BodyPart>()->OnInteractBullet(BulletAt(), 12.5f);
        ASSERT_EQ(enemy->hits.size(), 1u);
        EXPECT_EQ(enemy->hits[0].reaction, c.reaction);
        // The damage is the same for head and limbs: the part chooses only the reaction and does
        // not scale the amount.
        EXPECT_EQ(enemy->hits[0].damage, 12.5f);
        EXPECT_TRUE(game.log.Contains(LogLevel::Info, "Body Part Shooted!"));
    }
}

TEST_F(RagdollControllerTest, AHitOnADeadEnemysPartOnlyWritesTheLogLine) {
    // The flag makes the next hit the killing one. That hit still reaches the enemy, which is why
    // one record exists before the second shot.
    enemy->dieOnNextHit = true;
    Bone("mixamorig:Spine1").GetComponent<BodyPart>()->OnInteractBullet(BulletAt(), 100.f);
    ASSERT_EQ(enemy->hits.size(), 1u);
    // Drops the log line of the killing hit, so the count of 1 at the end belongs to the second
    // shot alone.
    game.log.Clear();
    Bone("mixamorig:Head").GetComponent<BodyPart>()->OnInteractBullet(BulletAt(), 10.f);
    EXPECT_EQ(enemy->hits.size(), 1u);
    EXPECT_EQ(game.log.Count(LogLevel::Info, "Body Part Shooted!"), 1);
}

TEST_F(RagdollControllerTest, TheKillingHitPushesOnlyTheStruckBoneAlongTheBulletsFlight) {
    Transform& bullet = BulletAt();
    // The push follows the bullet's forward direction, so the bullet must be aimed before the hit.
    // From (0, 1, -3) it would otherwise push along its default facing.
    bullet.LookAt(Bone("mixamorig:Head").transform().Position());
    enemy->dieOnNextHit = true;
    Rigidbody* head = Bone("mixamorig:Head").GetComponent<Rigidbody>();
    // No frame runs between the hit and the checks. The velocity is therefore the pure effect of
    // the impulse, before gravity acts or the joints pass any of it on to other bones.
    head->GetComponent<BodyPart>()->OnInteractBullet(bullet, 100.f);
    // Impulse over mass, at once.
    EXPECT_NEAR(Vector3::Dot(head->Velocity(), bullet.Forward()), BodyPart::kDeathPush / head->mass, 0.05f);
    for (const Ref<Rigidbody>& other : ragdoll->rigidbodies) {
        if (other.Get() == head) continue;
        EXPECT_LT(other->Velocity().Magnitude(), 0.01f) << other->Name();
    }
}

TEST_F(RagdollControllerTest, ADeadBodyFallsAndRestsOnTheGroundInOnePieceWithinThreeSeconds) {
    // A jointed pair of bodies and their distance before the fall, kept for comparison with the
    // distance at rest.
    struct Link {
        Rigidbody* body;
        Rigidbody* parent;
        float restDistance;
    };
    std::vector<Link> links;
    // A body without a joint has no parent to be held to and is left out, which leaves 10 links
    // for 11 bodies.
    for (const Ref<Rigidbody>& b : ragdoll->rigidbodies)
        if (const CharacterJoint* joint = b->GetComponent<CharacterJoint>()) {
            Rigidbody* parent = joint->connectedBody.Get();
            ASSERT_NE(parent, nullptr) << b->Name();
            links.push_back({b.Get(), parent,
                             Vector3::Distance(b->transform().Position(), parent->transform().Position())});
        }
    ASSERT_EQ(links.size(), 10u);
    // Taken before the hit, because the push and the fall both move the hips.
    const Vector3 start = Bone("mixamorig:Hips").transform().Position();

    enemy->dieOnNextHit = true;
    Transform& bullet = BulletAt();
    bullet.LookAt(Bone("mixamorig:Spine1").transform().Position());
    Bone("mixamorig:Spine1").GetComponent<BodyPart>()->OnInteractBullet(bullet, 100.f);
    game.engine.RunFor(3.0);

    for (const Ref<Rigidbody>& b : ragdoll->rigidbodies) {
        SCOPED_TRACE(b->Name());
        // Uses the centre of mass and not the bone's transform, since the transform marks the
        // bone's pivot and not the middle of the body that lies on the ground.
        const Vector3 at = b->WorldCenterOfMass();
        EXPECT_GT(at.y, -0.02f) << "below the ground";
        EXPECT_LT(at.y, 0.6f) << "still up: the body has not fallen";
        // Both heights are set to 0, so only the distance travelled along the ground counts and
        // the fall itself does not.
        EXPECT_LT(Vector3::Distance(Vector3(at.x, 0, at.z), Vector3(start.x, 0, start.z)), 2.5f)
            << "flown off";
        EXPECT_LT(b->Velocity().Magnitude(), 0.3f) << "not at rest";
    }
    for (const Link& link : links) {
        // Joints let bones turn against each other but should hold them together, so the distance
        // may differ from its starting value by less than 0.05 either way.
        const float distance =
            Vector3::Distance(link.body->transform().Position(), link.parent->transform().Position());
        EXPECT_LT(distance, link.restDistance + 0.05f)
            << link.body->Name() << " torn from " << link.parent->Name();
        // A limb held to an anchor of another skeleton would be pulled into the trunk instead.
        EXPECT_GT(distance, link.restDistance - 0.05f)
            << link.body->Name() << " pulled into " << link.parent->Name();
    }
}

}  // namespace
}  // namespace ks
