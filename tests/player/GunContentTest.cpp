// The bundled guns, merge-grid gun models and pooled bullet: every model level has a gun of the right
// type and mode that is ready to fire, each merge level out-damages the one below, the merge models fit
// a grid cell lying on their side, and bullets in flight are invisible to rays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/assets/Instantiate.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/scene/Layers.h"
#include "player/Bullet.h"
#include "player/WeaponController.h"
#include "pools/PrefabManager.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// Row order matters here: the damage test compares each row with the one before it, so a new merge
// level has to go in at its place in the merge order, not at the end.
struct GunCase {
    GunModelType model;
    GunType type;
    GunFireType mode;
};
// Every merge level, in order, with the gun type the player uses for it.
const GunCase kGuns[] = {
    {GunModelType::Pistol1, GunType::Pistol, GunFireType::Single},
    {GunModelType::Pistol2, GunType::Pistol, GunFireType::Single},
    {GunModelType::Shotgun, GunType::Shotgun, GunFireType::Single},
    {GunModelType::SMG, GunType::SMG, GunFireType::Auto},
    {GunModelType::AK47, GunType::Riffle, GunFireType::SemiAuto},
    {GunModelType::M4, GunType::Riffle, GunFireType::Auto},
    {GunModelType::Knife, GunType::HandWeapon, GunFireType::Single},
    {GunModelType::Bat, GunType::HandWeapon, GunFireType::Single},
};

// Damage per second of steady fire: single shots at two releases a second (a shotgun fires four
// pellets), automatic fire at the fire rate, semi-automatic fire in bursts of three with a 1 s pause.
float DamagePerSecond(const WeaponSettings& settings, GunType type) {
    // Dividing by half a second doubles what one release deals: a pistol with damage 10 counts as
    // 20 per second, a shotgun with damage 10 as 4 x 10 / 0.5 = 80. The weapon's own fireRate
    // plays no part in Single mode.
    constexpr float kReleaseInterval = 0.5f;
    switch (settings.gunFireType) {
        case GunFireType::Single:
            return settings.damage * (type == GunType::Shotgun ? 4.f : 1.f) / kReleaseInterval;
        case GunFireType::Auto:
            return settings.damage / settings.fireRate;
        case GunFireType::SemiAuto:
            // Three shots take three fire intervals plus the one-second pause, so damage 20 at a
            // fireRate of 0.1 gives 60 / 1.3, about 46 per second.
            return 3.f * settings.damage / (3.f * settings.fireRate + 1.f);
    }
    // Reached only with a mode outside the three cases. The zero then fails the merge comparison,
    // since no level can out-damage its predecessor with it.
    return 0.f;
}

// The world-space box around every shape below root.
struct Bounds {
    // The box starts inside out, so the first corner measured replaces both ends on every axis. If
    // no shape is found, it stays that way and Size() is negative.
    Vector3 min{1e9f, 1e9f, 1e9f};
    Vector3 max{-1e9f, -1e9f, -1e9f};
    Vector3 Size() const { return max - min; }
    Vector3 Center() const { return (min + max) * 0.5f; }
};
// Takes all eight corners of each shape's local box into world space and grows one axis-aligned
// box around them. Two opposite corners would not do, because after a rotation any of the eight
// can be the outermost.
Bounds ShapeBounds(const GameObject& root) {
    Bounds b;
    for (const ShapeRenderer* shape : root.GetComponentsInChildren<ShapeRenderer>()) {
        const Vector3 lo = shape->LocalMin(), hi = shape->LocalMax();
        for (int corner = 0; corner < 8; ++corner) {
            // The three low bits of the counter pick the low or high end per axis: corner 5 is
            // binary 101, so it takes hi.x, lo.y and hi.z.
            const Vector3 local(corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z);
            const Vector3 p = shape->transform().TransformPoint(local);
            b.min = Vector3(std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z));
            b.max = Vector3(std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z));
        }
    }
    return b;
}

class GunContentTest : public test::GameTest {
protected:
    GunContentTest() { game.engine.AddSystem(&physics); }
    // The engine was given a pointer to a member of this fixture, and that member is destroyed
    // before the inherited part, so the system has to be taken out here first.
    ~GunContentTest() override { game.engine.RemoveSystem(&physics); }

    void SetUp() override {
        AssetError error;
        prefabs = AssetDatabase::Load<PrefabManager>("managers/PrefabManager", &error);
        // A fatal failure in SetUp makes gtest skip the test body, which is why the tests use
        // prefabs and holder without checking them again.
        ASSERT_NE(prefabs, nullptr) << error.Message();
        holder = &game.NewScene().CreateGameObject("Holder").transform();
    }

    PhysicsSystem physics;
    const PrefabManager* prefabs = nullptr;
    Transform* holder = nullptr;
};

TEST_F(GunContentTest, EveryModelHasAGunOfItsTypeReadyToFire) {
    for (const GunCase& c : kGuns) {
        const std::string name(EnumName(c.model));
        GameObject* gun = prefabs->GetGun(c.type, c.model, holder);
        ASSERT_NE(gun, nullptr) << name;
        EXPECT_EQ(gun->transform().Parent(), holder) << name;
        const auto* weapon = gun->GetComponent<WeaponController>();
        ASSERT_NE(weapon, nullptr) << name << ": the weapon sits on the root";
        const WeaponSettings& settings = weapon->WeaponSettings();
        EXPECT_EQ(settings.gunFireType, c.mode) << name;
        EXPECT_GT(settings.damage, 0.f) << name;
        EXPECT_GT(settings.bulletLimit, 0) << name;
        EXPECT_EQ(settings.bulletCount, settings.bulletLimit) << name << ": a full magazine";

        const Transform* muzzle = weapon->FirePoint();
        ASSERT_NE(muzzle, nullptr) << name;
        EXPECT_EQ(muzzle->Name(), "Fire Point") << name;
        EXPECT_EQ(muzzle->Parent(), &gun->transform()) << name;
        EXPECT_GT(muzzle->LocalPosition().z, 0.1f) << name << ": ahead of the grip, along +z";

        // Fatal, because the lines below go through both references.
        ASSERT_TRUE(weapon->gunBoddy && weapon->gunCollider) << name;
        EXPECT_TRUE(weapon->gunBoddy->IsKinematic()) << name;
        // The body is still kinematic at this point, so this checks the stored flag that will
        // matter once the gun is let go, not any movement.
        EXPECT_TRUE(weapon->gunBoddy->useGravity) << name << ": a dropped gun must fall";
        EXPECT_FALSE(weapon->gunCollider->Enabled()) << name << ": a held gun touches nothing";
        EXPECT_GE(gun->GetComponentsInChildren<ShapeRenderer>().size(), 5u) << name;
        // Together with the count above, this puts all five or more shapes on objects below the
        // root.
        EXPECT_EQ(gun->GetComponent<ShapeRenderer>(), nullptr) << name << ": shapes live in the model";
    }
}

TEST_F(GunContentTest, EachMergeLevelOutDamagesTheOneBelow) {
    float previous = 0.f;
    const char* below = "nothing";
    for (const GunCase& c : kGuns) {
        const std::string name(EnumName(c.model));
        GameObject* gun = prefabs->GetGun(c.type, c.model, holder);
        ASSERT_NE(gun, nullptr) << name;
        const WeaponSettings& settings = gun->GetComponent<WeaponController>()->WeaponSettings();
        const float dps = DamagePerSecond(settings, c.type);
        // A level must beat its predecessor by more than ten percent: after a gun worth 20 per
        // second the next needs over 22. The first row is compared with zero and merely has to
        // deal damage.
        EXPECT_GT(dps, previous * 1.1f) << name << " against " << below;
        previous = dps;
        below = EnumName(c.model).data();
        if (c.type == GunType::HandWeapon) {
            // With a spread of one second either way, a fireRate of 1 could shrink the wait
            // between strikes to nothing. The damage figure does not read fireRate for these
            // weapons, so it would not show the problem.
            EXPECT_GT(settings.fireRate, 1.f) << name << ": an enemy strikes every fireRate +- 1 s";
        } else if (c.mode != GunFireType::Single) {
            // The damage figure divides by fireRate in Auto mode, and a zero there would come out
            // as infinity and pass the comparison above.
            EXPECT_GT(settings.fireRate, 0.f) << name;
        }
    }
}

TEST_F(GunContentTest, EveryLevelHasAMergeModelThatLiesOnItsSideInACell) {
    for (const GunCase& c : kGuns) {
        const std::string name(EnumName(c.model));
        // Start from another type, so that the answer must come from the entry.
        GunType type = c.type == GunType::Pistol ? GunType::HandWeapon : GunType::Pistol;
        // The type argument is also an output. It goes in as HandWeapon for the two pistols and as
        // Pistol for the other six rows, so a call that left it untouched would fail on every row.
        GameObject* model = prefabs->GetMergableGunModel(c.model, type, holder);
        ASSERT_NE(model, nullptr) << name;
        EXPECT_EQ(type, c.type) << name << ": the gun type the player gets";
        EXPECT_EQ(model->GetComponentInChildren<WeaponController>(), nullptr) << name << ": a model only";
        // Measures this model alone, so other children of the holder do not widen the box. A model
        // without shapes gives a negative size, which slips under the upper limits but fails the
        // lower limit on x.
        const Bounds b = ShapeBounds(*model);
        // Under the top-down merge camera: long along x (barrel to the right), flat in y.
        EXPECT_GT(b.Size().x, 0.85f) << name;
        EXPECT_LT(b.Size().x, 1.1f) << name;
        EXPECT_LT(b.Size().z, 1.0f) << name;
        EXPECT_LT(b.Size().y, 0.25f) << name << ": lying on its side";
        // The centre is in world space, so its length is the offset from the item only while the
        // holder sits at the origin.
        EXPECT_LT(b.Center().Magnitude(), 0.05f) << name << ": centred on the item";
    }
}

TEST_F(GunContentTest, ThePooledBulletFliesUnseenByRaysWithItsTrailHidden) {
    AssetError error;
    const Template* tmpl = AssetDatabase::LoadTemplate("templates/pool/Bullet", &error);
    ASSERT_NE(tmpl, nullptr) << error.Message();
    // Placed at height 1 and five metres along +z, right on the line of the ray cast at the end of
    // the test.
    GameObject& object = Instantiate(*tmpl, Vector3(0, 1, 5), Quaternion::Identity());
    const Bullet* bullet = object.GetComponent<Bullet>();
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->poolType, PoolType::PistolBullet);
    ASSERT_NE(bullet->particle.Get(), nullptr);
    EXPECT_EQ(bullet->particle->transform().Parent(), &object.transform());
    EXPECT_FALSE(bullet->particle->ActiveSelf()) << "the trail shows only in flight";
    EXPECT_NE(bullet->particle->GetComponent<ShapeRenderer>(), nullptr);
    EXPECT_NE(object.GetComponent<ShapeRenderer>(), nullptr);
    const Collider* trigger = object.GetComponent<Collider>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger);
    ASSERT_NE(object.GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(object.GetComponent<Rigidbody>()->IsKinematic());
    EXPECT_EQ(Layers::LayerToName(object.Layer()), "Ignore Raycast");

    // The engine runs a frame with the bullet in the scene before the ray is cast, so the miss is
    // not merely down to nothing having run yet.
    game.engine.Frame();
    RaycastHit hit;
    // The ray starts at (0, 1, 0) and runs along +z through the bullet's position. Any hit fails
    // the test, so nothing else may be placed on that line.
    EXPECT_FALSE(Physics::Raycast({0, 1, 0}, {0, 0, 1}, hit))
        << "shot and crosshair rays pass through bullets";
}

}  // namespace
}  // namespace ks
