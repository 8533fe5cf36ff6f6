// The player's state machine on the headless clock: the look clamp and the per-cover yaw windows, the
// collider in each state behind each kind of cover, the rig switch on the camera's arrival, input off
// while running and before the first cover, the gun on the right mounts, outfits, health and kills.
#include <gtest/gtest.h>

#include <string>

#include "core/ActionManager.h"
#include "core/ZelmMath.h"
#include "enemies/PlayerLink.h"
#include "tests/player/PlayerRig.h"

namespace ks {
namespace {

using test::CoverSpec;

// Helpers that the tests use without declaring them, such as InCover, Build, Hold and Named, are
// inherited; this class just gives the suite its own name.
class PlayerControllerTest : public test::PlayerRigTest {};

// A local angle read back in [0, 360), as signed degrees.
float Signed(float degrees) {
    // Needed because a turn to the left reads back large: a yaw of -30 comes out as 330 and is
    // returned as -30. Exactly 180 stays positive. A tiny negative error, read as 359.99, also
    // lands near zero instead of failing the tolerance.
    return degrees > 180.f ? degrees - 360.f : degrees;
}

TEST_F(PlayerControllerTest, YawWindowsFollowTheCover) {
    struct Case {
        CoverType cover;
        float min, max;
    };
    // The two side covers are not exact mirrors: the right one allows 90 degrees outward and the
    // left one 80, with 30 inward for both. The limits come from a call on the class, so no scene
    // is built, and whole degrees can be compared exactly.
    const Case cases[] = {{CoverType::RightCover, -30, 90},
                          {CoverType::LeftCover, -80, 30},
                          {CoverType::ShortWall, -75, 75},
                          {CoverType::Uncovered, -75, 75}};
    for (const Case& c : cases) {
        const auto limits = PlayerController::YawLimitsFor(c.cover);
        EXPECT_EQ(limits.min, c.min) << EnumName(c.cover);
        EXPECT_EQ(limits.max, c.max) << EnumName(c.cover);
    }
}

TEST_F(PlayerControllerTest, DragsTurnTheLookPivotWithinThePitchClampAndTheCoversYawWindow) {
    struct Case {
        const char* name;
        CoverType cover;
        Vector2 drag;  // pixels in one frame
        // Expected angles after the clamp. Pitch is negative when looking up, so an upward drag of
        // 120 pixels gives 120 / 6 = 20 degrees, written as -20.
        float yaw, pitch;
    };
    // 10 degrees per pixel per second at 60 fps: 6 pixels make one degree.
    const Case cases[] = {
        {"right cover, small drag right", CoverType::RightCover, {60, 0}, 10, 0},
        {"right cover, far right", CoverType::RightCover, {3000, 0}, 90, 0},
        {"right cover, far left", CoverType::RightCover, {-3000, 0}, -30, 0},
        {"left cover, far right", CoverType::LeftCover, {3000, 0}, 30, 0},
        {"left cover, far left", CoverType::LeftCover, {-3000, 0}, -80, 0},
        {"short wall, far left", CoverType::ShortWall, {-3000, 0}, -75, 0},
        {"uncovered, far right", CoverType::Uncovered, {3000, 0}, 75, 0},
        {"drag up turns the view up", CoverType::ShortWall, {0, 120}, 0, -20},
        {"far up stops short of straight up", CoverType::ShortWall, {0, 5000}, 0, -65},
        {"far down stops short of straight down", CoverType::ShortWall, {0, -5000}, 0, 65},
    };
    for (const Case& c : cases) {
        // The expected angles are absolute, not changes from the row before, so each row depends
        // on InCover handing over a pivot at zero yaw and pitch.
        InCover(c.cover);
        const Vector2 from(540, 960);
        Press(from);
        // The whole drag arrives in a single held frame. 60 pixels turn the view by 10 degrees,
        // while 3000 pixels ask for 500, more than a full circle, and must still stop at the
        // window's edge rather than wrap around.
        Hold(from + c.drag);
        const Vector3 local = Pivot().LocalEulerAngles();
        EXPECT_NEAR(Signed(local.y), c.yaw, 0.05f) << c.name;
        EXPECT_NEAR(Signed(local.x), c.pitch, 0.05f) << c.name;
        // Yaw and pitch together must not tilt the horizon.
        EXPECT_NEAR(Signed(local.z), 0.f, 0.05f) << c.name;
        // The next held frame measures from where the last one ended: no further turn.
        Hold(from + c.drag);
        EXPECT_NEAR(Signed(Pivot().LocalEulerAngles().y), c.yaw, 0.05f) << c.name << ": held still";
        // Ends the drag, so the next row's press starts a new one from its own position.
        Release(from + c.drag);
    }
}

TEST_F(PlayerControllerTest, TheTargetPointStaysTenMetresAheadOfTheRayPoint) {
    InCover(CoverType::RightCover);
    Press();
    Hold({540 + 180, 960});  // 30 degrees right
    // Three frames at 60 fps, which gives the target point and the camera time to follow the turn
    // before either is read.
    game.engine.RunFor(0.05);
    const Transform& ray = Named("Player/Camera Parent/TRP Ray Point").transform();
    // Derived from the ray point's current transform, so the check holds wherever the rig places
    // that point.
    const Vector3 expected = ray.Position() + ray.Forward() * 10.f;
    EXPECT_LT(Vector3::Distance(Named("Player/Target Point").transform().Position(), expected), 1e-3f);
    const Vector3 toTarget = (expected - Camera().Position()).Normalized();
    // A dot product of 0.9999 allows an error of about 0.8 degrees.
    EXPECT_GT(Vector3::Dot(Camera().Forward(), toTarget), 0.9999f) << "the camera faces the target point";
}

TEST_F(PlayerControllerTest, ColliderSizePerCoverAndState) {
    struct Case {
        CoverType cover;
        float coverHeight, coverCenterY;
        float leanX;  // collider centre x once leaned out in first person
    };
    // In each row the centre is half the height (1.8 and 0.9, 0.9 and 0.45), which keeps the
    // capsule's foot at the player's origin when it shrinks behind a short wall. The sign of leanX
    // is the side the player leans to; zero means firing without a side step.
    const Case cases[] = {{CoverType::RightCover, 1.8f, 0.9f, 0.65f},
                          {CoverType::LeftCover, 1.8f, 0.9f, -0.65f},
                          {CoverType::ShortWall, 0.9f, 0.45f, 0.f},
                          {CoverType::Uncovered, 1.8f, 0.9f, 0.f}};
    for (const Case& c : cases) {
        const std::string name(EnumName(c.cover));
        InCover(c.cover);
        EXPECT_NEAR(Capsule().height, c.coverHeight, 1e-5f) << name << ": in cover";
        EXPECT_NEAR(Capsule().center.y, c.coverCenterY, 1e-5f) << name << ": in cover";

        ActionManager::AimActive.Raise(true);
        // The first-person state starts 0.35 s after the aim. The further 0.2 s lands in the
        // middle of the sideways slide, so the centre read below is a halfway value.
        game.engine.RunFor(0.35 + 0.2);
        EXPECT_EQ(Player().ActiveState(), PlayerState::FirstPerson) << name;
        EXPECT_NEAR(Capsule().height, 1.8f, 1e-5f) << name << ": standing to fire";
        const float halfway = Capsule().center.x;
        game.engine.RunFor(0.4);
        EXPECT_NEAR(Capsule().center.x, c.leanX, 1e-4f) << name << ": leaned out";
        EXPECT_NEAR(Named("Player/FP Rig").transform().LocalPosition().x, c.leanX, 1e-4f) << name;
        // Skipped where there is no lean, because zero is not less than zero and the strict
        // comparison would fail.
        if (c.leanX != 0.f) {
            EXPECT_LT(std::abs(halfway), std::abs(c.leanX)) << name << ": slides";
        }

        ActionManager::AimActive.Raise(false);
        // No frame runs between the raise and this check: the height changes inside the event call
        // itself. The sideways offset is different and returns to zero only when the camera has
        // arrived, hence the wait below.
        EXPECT_NEAR(Capsule().height, c.coverHeight, 1e-5f) << name << ": back in cover at once";
        game.engine.RunFor(0.55);
        EXPECT_NEAR(Capsule().center.x, 0.f, 1e-5f) << name << ": snapped back on the camera's arrival";
        EXPECT_NEAR(Named("Player/FP Rig").transform().LocalPosition().x, 0.f, 1e-5f) << name;
    }
}

TEST_F(PlayerControllerTest, AimingAgainBeforeTheCameraSettlesNeverLeansFurtherOut) {
    InCover(CoverType::RightCover);
    ActionManager::AimActive.Raise(true);
    game.engine.RunFor(1.0);
    ActionManager::AimActive.Raise(false);
    // Shorter than the camera's way back, so the second aim starts with the rig still leaned out
    // at 0.65. A lean added to the current position instead of the resting one would end at 1.3.
    game.engine.RunFor(0.1);
    ActionManager::AimActive.Raise(true);
    game.engine.RunFor(1.2);
    EXPECT_NEAR(Named("Player/FP Rig").transform().LocalPosition().x, 0.65f, 1e-4f);
    EXPECT_NEAR(Capsule().center.x, 0.65f, 1e-4f);
}

TEST_F(PlayerControllerTest, TheRigsSwitchOnlyWhenTheCameraArrivesInFirstPerson) {
    InCover(CoverType::RightCover);
    GameObject& body = Named("Player/Body");
    GameObject& model = Named("Player/FP Rig/FP Model");
    EXPECT_TRUE(body.ActiveSelf());
    EXPECT_FALSE(model.ActiveSelf());
    EXPECT_TRUE(Plays("Player/Body", "PistolCoverWait"));

    ActionManager::AimActive.Raise(true);
    // Just past the 0.35 s delay: the pose has changed, but the camera is still on its way. Half a
    // second later it has arrived and the rigs have swapped, so the two groups of checks bracket
    // the moment of the switch.
    game.engine.RunFor(0.36);
    EXPECT_TRUE(Plays("Player/Body", "CoverShootingPistol")) << "the body takes its shooting pose";
    EXPECT_TRUE(body.ActiveSelf()) << "and stays visible while the camera travels";
    EXPECT_FALSE(Player().CameraFollow());
    game.engine.RunFor(0.5);
    EXPECT_FALSE(body.ActiveSelf());
    EXPECT_TRUE(model.ActiveSelf());
    EXPECT_TRUE(Plays("Player/FP Rig/FP Model", "FirstPersonPistolIdle"));
    // Compares addresses: the player must now aim with the first-person ray point itself, not with
    // another one that happens to stand in the same place.
    EXPECT_EQ(Player().RayPoint(), &Named("Player/Camera Parent/FP Ray Point").transform());
    EXPECT_TRUE(Player().CameraFollow());
    // As a child of the first-person rig, the camera is carried along when the rig leans.
    EXPECT_EQ(Camera().Parent(), &Named("Player/FP Rig").transform());
    game.engine.RunFor(0.1);
    EXPECT_LT(Vector3::Distance(Named("Player/Camera Parent/FP Ray Point").transform().Position(),
                                Camera().Position()),
              1e-3f)
        << "in first person the ray starts at the camera";
}

TEST_F(PlayerControllerTest, CoverPosesPerCoverType) {
    struct Case {
        CoverType cover;
        const char* inCover;
        const char* firstPerson;
    };
    // The uncovered row names the same clip twice, so it shows that aiming in the open keeps the
    // pose. The two side covers share their poses and differ only in yaw window and lean.
    const Case cases[] = {{CoverType::RightCover, "PistolCoverWait", "CoverShootingPistol"},
                          {CoverType::LeftCover, "PistolCoverWait", "CoverShootingPistol"},
                          {CoverType::ShortWall, "PistolLowerWallCoverIdle", "LowerWallCoverShooting"},
                          {CoverType::Uncovered, "PistolAimingIdle", "PistolAimingIdle"}};
    for (const Case& c : cases) {
        InCover(c.cover);
        EXPECT_TRUE(Plays("Player/Body", c.inCover)) << EnumName(c.cover);
        ActionManager::AimActive.Raise(true);
        // A little past the 0.35 s at which the body takes its shooting pose.
        game.engine.RunFor(0.4);
        EXPECT_TRUE(Plays("Player/Body", c.firstPerson)) << EnumName(c.cover);
    }
}

TEST_F(PlayerControllerTest, PointerInputWaitsForTheFirstCoverButTheTargetPointMoves) {
    // Build leaves the player where the scene puts it, with no cover reached, while InCover would
    // take it behind one.
    Build({{CoverType::RightCover}});
    const Quaternion rest = Pivot().LocalRotation();
    Press();
    // A drag of 1000 pixels would turn the view by about 167 degrees before clamping, so input
    // that leaked through could not hide inside the tolerance.
    Hold({1540, 960});
    EXPECT_TRUE(Quaternion::Angle(Pivot().LocalRotation(), rest) < 1e-3f) << "no look before a cover";
    Release({1540, 960});
    const Transform& ray = Named("Player/Camera Parent/TRP Ray Point").transform();
    EXPECT_LT(Vector3::Distance(Named("Player/Target Point").transform().Position(),
                                ray.Position() + ray.Forward() * 10.f),
              1e-3f);
}

TEST_F(PlayerControllerTest, NothingOfTheLookOrTheAimRunsWhileRunning) {
    Build({{CoverType::RightCover, {0, 0, 10}}});
    Movement().MoveTheTarget();
    game.engine.RunFor(0.5);
    // Fatal, because everything below would be checked on a standing player if the run to the
    // cover ten metres away were already over.
    ASSERT_TRUE(Movement().Moving());
    // The target point rides along with the player; what counts is that nothing moves it on the player.
    const Vector3 target = Named("Player/Target Point").transform().LocalPosition();
    const Quaternion pivot = Pivot().LocalRotation();
    Press();
    // The same 1000-pixel drag as before the first cover; here it must move neither the pivot nor
    // the target point relative to the player.
    Hold({1540, 960});
    game.engine.RunFor(0.2);
    EXPECT_LT(Vector3::Distance(Named("Player/Target Point").transform().LocalPosition(), target), 1e-4f);
    EXPECT_LT(Quaternion::Angle(Pivot().LocalRotation(), pivot), 1e-3f);
}

TEST_F(PlayerControllerTest, GunsAreMountedOnThePistolOrRiflePointOfBothRigs) {
    struct Case {
        GunType type;
        GunModelType model;
        const char* point;
    };
    // Only the Pistol type goes to the pistol point. Every other type listed, the knife included,
    // hangs on the rifle point.
    const Case cases[] = {{GunType::Pistol, GunModelType::Pistol2, "Pistol Point"},
                          {GunType::Shotgun, GunModelType::Shotgun, "Rifle Point"},
                          {GunType::SMG, GunModelType::SMG, "Rifle Point"},
                          {GunType::Riffle, GunModelType::AK47, "Rifle Point"},
                          {GunType::HandWeapon, GunModelType::Knife, "Rifle Point"}};
    // Built once, outside the loop, so that from the second row on each gun has to replace the one
    // before it.
    Build({{CoverType::RightCover}});
    for (const Case& c : cases) {
        const std::string name(EnumName(c.model));
        ActionManager::SetActiveGun.Raise(c.type, c.model);
        game.engine.Frame();
        ASSERT_NE(Player().FpWeapon(), nullptr) << name;
        ASSERT_NE(Player().TrpWeapon(), nullptr) << name;
        EXPECT_EQ(Player().FpWeapon()->transform().Parent(),
                  &Named(std::string("Player/FP Rig/FP Model/") + c.point).transform())
            << name;
        EXPECT_EQ(Player().TrpWeapon()->transform().Parent(),
                  &Named(std::string("Player/Body/") + c.point).transform())
            << name;
        EXPECT_EQ(Player().GunType(), c.type) << name;
        // Two copies of the gun exist, one per rig. The controller that fires belongs to the
        // first-person copy, so ammunition has to be read and changed there.
        EXPECT_EQ(&Player().WeaponController()->gameObject(), Player().FpWeapon())
            << name << ": fires what it shows";
        for (const char* rig : {"Player/FP Rig/FP Model", "Player/Body"})
            EXPECT_EQ(Named(rig).GetComponentsInChildren<WeaponController>(true).size(), 1u)
                << name << ": the earlier gun is gone from " << rig;
    }
}

TEST_F(PlayerControllerTest, SetWeaponsActiveHidesAndShowsBothGuns) {
    Build({{CoverType::RightCover}});
    ActionManager::SetActiveGun.Raise(GunType::Pistol, GunModelType::Pistol1);
    ActionManager::SetWeaponsActive.Raise(false);
    // ActiveSelf reads the gun's own flag, so the answer does not depend on whether the rig that
    // carries it is shown at the moment.
    EXPECT_FALSE(Player().FpWeapon()->ActiveSelf());
    EXPECT_FALSE(Player().TrpWeapon()->ActiveSelf());
    ActionManager::SetWeaponsActive.Raise(true);
    EXPECT_TRUE(Player().FpWeapon()->ActiveSelf());
    EXPECT_TRUE(Player().TrpWeapon()->ActiveSelf());
}

TEST_F(PlayerControllerTest, OneOutfitIsShownAndAnUnknownIndexKeepsIt) {
    Build({{CoverType::RightCover}});
    // Joins the indices of all visible outfits, so the comparison also catches a wrong number of
    // them: outfits 0 and 2 together would read "02", and none at all an empty string.
    auto shown = [&] {
        std::string out;
        for (int i = 0; i < 3; ++i)
            if (Named("Player/Body/Outfit " + std::to_string(i)).ActiveSelf()) out += std::to_string(i);
        return out;
    };
    ActionManager::SetActiveOutfit.Raise(2);
    EXPECT_EQ(shown(), "2");
    ActionManager::SetActiveOutfit.Raise(0);
    EXPECT_EQ(shown(), "0");
    // One past the last of the three outfits, and one below the first.
    for (int bad : {3, -1}) {
        ActionManager::SetActiveOutfit.Raise(bad);
        EXPECT_EQ(shown(), "0") << bad;
        EXPECT_TRUE(Logged(LogLevel::Warning, "no outfit " + std::to_string(bad) + " among its 3")) << bad;
    }
}

TEST_F(PlayerControllerTest, HealthHasNoFloorAndAMedkitAlwaysRestoresItInFull) {
    Build({{CoverType::RightCover}});
    PlayerController& player = Player();
    EXPECT_EQ(player.PlayerData().playerHealth, 500.f) << "full health at creation";
    // The hit just needs some Transform to stand for the bullet, so an object already in the scene
    // serves.
    Transform& bullet = Named("Covers").transform();
    player.OnInteractBullet(bullet, 200.f);
    // SetHealth takes its argument off the current health rather than storing it: 500 - 200 - 400
    // = -100. The result is not held at zero.
    player.SetHealth(400.f);
    EXPECT_EQ(player.PlayerData().playerHealth, -100.f);
    ActionManager::MedkitUsed.Raise();
    // The medkit puts health back to the maximum instead of adding a fixed amount, so even the
    // deficit of 100 disappears.
    EXPECT_EQ(player.PlayerData().playerHealth, 500.f);
    ActionManager::MedkitUsed.Raise();
    EXPECT_EQ(player.PlayerData().playerHealth, 500.f) << "already full";
    player.AddKill();
    player.AddKill();
    EXPECT_EQ(player.PlayerData().killedEnemyCount, 2);
    EXPECT_EQ(ActionManager::GetPlayerTransform.Call(), &Named("Player").transform());
}

// The enemies reach the player only through PlayerLink; the player's types install it.
TEST_F(PlayerControllerTest, EnemiesReadTheStanceAndCountKillsThroughTheirLink) {
    Build({{CoverType::RightCover}});
    PlayerController& player = Player();
    Transform& root = Named("Player").transform();
    // Fatal, because the next line calls through this pointer.
    ASSERT_NE(PlayerLink::enemyKilled, nullptr);
    // The player is identified by its root transform, so an enemy needs no knowledge of the
    // controller's type.
    PlayerLink::enemyKilled(root);
    EXPECT_EQ(player.PlayerData().killedEnemyCount, 1);
    player.SetActiveState(PlayerState::FirstPerson);
    EXPECT_EQ(PlayerLink::StanceOf(&root).state, PlayerState::FirstPerson);
    // Callers may pass null when there is no player; they get third person back.
    EXPECT_EQ(PlayerLink::StanceOf(nullptr).state, PlayerState::ThirdPerson) << "no player: the default";
}

TEST_F(PlayerControllerTest, TheAuthoredFullHealthWins) {
    // A bare player without covers, rigs or guns. Its authored maximum of 120 must also become the
    // starting health, in place of the 500 seen in the other scenes.
    game.BuildScene(R"([{"name": "Player", "components": [{"type": "PlayerController",
        "playerData": {"playerHealthMax": 120}}]}])");
    game.engine.Frame();
    EXPECT_EQ(Player().PlayerData().playerHealth, 120.f);
}

}  // namespace
}  // namespace ks
