// Guns: a fresh instance has a full magazine of its own and a collider that touches nothing while held;
// a gun whose holder died leaves it, keeps its pose, falls under physics and lands on the ground.
#include <gtest/gtest.h>

#include "engine/assets/Instantiate.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "player/WeaponController.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Loads a gun template from inline JSON and checks its copies while held and after being dropped.
// SetUp parses the template and builds a scene with a ground and a holder, and NewGun then places
// a copy under that holder. The physics system runs with the engine, so stepping frames shows
// whether a gun stays put or falls. ParentDied is the switch between the two states.
constexpr const char* kGunTemplate = R"({
    "name": "Gun",
    "position": [0.5, 0, 0],
    "components": [
        {"type": "WeaponController", "firePoint": {"ref": "Fire Point"},
         "weaponSettings": {"gunFireType": "Auto", "damage": 20, "fireRate": 0.1, "bulletLimit": 30}},
        {"type": "BoxCollider", "size": [0.1, 0.2, 0.6]},
        {"type": "Rigidbody", "isKinematic": true}
    ],
    "children": [{"name": "Fire Point", "position": [0, 0.05, 0.35]}]
})";

class WeaponControllerTest : public test::GameTest {
protected:
    WeaponControllerTest() { game.engine.AddSystem(&physics); }
    // The physics system is a member of this class and is destroyed before the base fixture's
    // engine, so it has to be taken out here or the engine would keep a dangling pointer.
    ~WeaponControllerTest() override { game.engine.RemoveSystem(&physics); }

    void SetUp() override {
        AssetError error;
        gunTemplate = AssetDatabase::LoadTemplateFromText(kGunTemplate, "tests/player/Gun", &error);
        ASSERT_NE(gunTemplate, nullptr) << error.Message();
        // The ground box is 1 m high and centred at y -0.5, which puts its top at y 0. The holder
        // is raised and turned, so a gun that kept only its local pose on release would visibly
        // jump.
        Scene& scene = game.BuildScene(R"([
            {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
            {"name": "Holder", "position": [0, 2, 0], "rotation": [0, 30, 0]}
        ])");
        holder = &scene.Find("Holder")->transform();
    }

    WeaponController& NewGun() { return *Instantiate(*gunTemplate, holder).GetComponent<WeaponController>(); }

    PhysicsSystem physics;
    const Template* gunTemplate = nullptr;
    Transform* holder = nullptr;
};

TEST_F(WeaponControllerTest, AFreshGunHasAFullMagazineOfItsOwnAndAHeldGunTouchesNothing) {
    WeaponController& first = NewGun();
    WeaponController& second = NewGun();
    // The template sets only bulletLimit. The count of 30 shows that a new gun fills its magazine
    // from that limit.
    EXPECT_EQ(first.WeaponSettings().bulletCount, 30);
    first.WeaponSettings().bulletCount -= 5;
    EXPECT_EQ(second.WeaponSettings().bulletCount, 30) << "every gun has its own magazine";

    for (WeaponController* gun : {&first, &second}) {
        ASSERT_TRUE(gun->gunCollider && gun->gunBoddy);
        EXPECT_FALSE(gun->gunCollider->Enabled());
        EXPECT_TRUE(gun->gunBoddy->IsKinematic());
        ASSERT_NE(gun->FirePoint(), nullptr);
        // The template names its fire point by a relative path, which must resolve to the child of
        // each copy and not to a shared object.
        EXPECT_EQ(gun->FirePoint()->Parent(), &gun->transform()) << "the muzzle of its own copy";
    }
    const Vector3 heldAt = first.transform().Position();
    game.engine.RunFor(1.0);
    EXPECT_LT(Vector3::Distance(first.transform().Position(), heldAt), 1e-4f)
        << "a held gun stays in the hand";
}

TEST_F(WeaponControllerTest, ADroppedGunFallsWithItsColliderOnAndLandsOnTheGround) {
    WeaponController& gun = NewGun();
    game.engine.Frame();
    // The world pose is recorded before the release, since afterwards there is no parent left to
    // work it out from.
    const Vector3 heldAt = gun.transform().Position();
    const Quaternion heldRotation = gun.transform().Rotation();

    gun.ParentDied();
    EXPECT_EQ(gun.transform().Parent(), nullptr);
    EXPECT_LT(Vector3::Distance(gun.transform().Position(), heldAt), 1e-4f) << "it keeps its world pose";
    EXPECT_NEAR(Quaternion::Angle(gun.transform().Rotation(), heldRotation), 0.f, 1e-2f);
    EXPECT_TRUE(gun.gunCollider->Enabled());
    EXPECT_FALSE(gun.gunBoddy->IsKinematic());

    game.engine.RunFor(0.3);
    // At 9.81 m/s² a free fall of 0.3 s covers about 0.44 m, so 0.2 m leaves room for stepping.
    EXPECT_LT(gun.transform().Position().y, heldAt.y - 0.2f) << "it falls";
    game.engine.RunFor(3.0);
    const float y = gun.transform().Position().y;
    EXPECT_GT(y, 0.f) << "its collider rests on the ground instead of passing through";
    // Half the diagonal of the 0.1 by 0.2 by 0.6 box is about 0.32 m, so a gun resting on the
    // ground stays below 0.4 whichever way it lies.
    EXPECT_LT(y, 0.4f);
    EXPECT_EQ(holder->Children().size(), 0u);
}

}  // namespace
}  // namespace ks
