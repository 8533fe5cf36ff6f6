// Aiming and firing on the headless clock: the lean at 0.35 s and live aim at 1.05 s, Single shots at
// the release (four pellets for a shotgun), SemiAuto bursts of 4, 3, 3 with pauses of the fire rate
// plus 1 s, Auto fire at the fire rate while held, the release 0.75 s after letting go and its
// cancellation by a press, empty magazines, the three ways to reload, and the crosshair ray.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/Interfaces.h"
#include "tests/player/PlayerRig.h"

namespace ks {
namespace {

using test::kFrame;

// Something the player can shoot; it only needs to be there.
class FireableProbe : public Component, public IFireable {
public:
    void OnInteractBullet(Transform& /*bulletTransform*/, float /*damage*/) override {}
};

class PlayerFiringTest : public test::PlayerRigTest {
protected:
    // Registers the probe under its name so that scene text can create it by type. This has to
    // happen before the crosshair test builds its scene.
    void SetUp() override { TypeRegistry::Instance().Component<FireableProbe>("FireableProbe"); }

    // Records every AimActive raise and every SetCamera request, with their times.
    void Record() {
        // Only the lists are emptied here; the listeners below are added anew on each call. A
        // second call while the first pair is still attached would record every raise twice.
        aims.clear();
        cameras.clear();
        ActionManager::AimActive.Add([this](bool active) { aims.push_back({Time::GameTime(), active}); });
        ActionManager::SetCamera.Add(
            [this](PlayerState state, Transform*, const CameraArrived&, Transform*, CoverWall*) {
                cameras.push_back({Time::GameTime(), state});
            });
    }
    // The gaps between the recorded shots, in seconds.
    std::vector<double> Gaps() const {
        std::vector<double> out;
        // Starts at the second shot, so n shots give n - 1 gaps, and none or one give an empty
        // list.
        for (size_t i = 1; i < shots.size(); ++i) out.push_back(shots[i] - shots[i - 1]);
        return out;
    }

    struct Aim {
        double t;
        bool active;
    };
    struct CameraRequest {
        double t;
        PlayerState state;
    };
    std::vector<Aim> aims;
    std::vector<CameraRequest> cameras;
};

TEST_F(PlayerFiringTest, TheViewLeansOutAfterAThirdOfASecondAndAimingGoesLiveAfterOneSecond) {
    InCover(CoverType::RightCover);
    Record();
    const double start = Time::GameTime();
    ActionManager::AimActive.Raise(true);
    while (Time::GameTime() - start < 1.2) {
        game.engine.Frame();
        const double since = Time::GameTime() - start;
        // Checked on every frame, apart from one frame either side of 1.05 s, because the change
        // can only fall on a frame boundary.
        if (since < 1.05 - kFrame) {
            EXPECT_FALSE(Player().AimActiveNow()) << since;
        } else if (since > 1.05 + kFrame) {
            EXPECT_TRUE(Player().AimActiveNow()) << since;
        }
    }
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras[0].state, PlayerState::FirstPerson);
    EXPECT_NEAR(cameras[0].t - start, 0.35, kFrame + 1e-6);
    EXPECT_TRUE(shots.empty()) << "a pistol waits for a release";
}

TEST_F(PlayerFiringTest, SingleShotsFireAtTheRelease) {
    struct Case {
        const char* name;
        GunType type;
        GunModelType model;
        int pellets;
    };
    const Case cases[] = {{"pistol", GunType::Pistol, GunModelType::Pistol1, 1},
                          {"shotgun", GunType::Shotgun, GunModelType::Shotgun, 4}};
    for (const Case& c : cases) {
        InCover(CoverType::RightCover, c.type, c.model);
        AimLive();
        const int full = Magazine();
        Press();
        game.engine.RunFor(0.2);
        EXPECT_TRUE(shots.empty()) << c.name << ": not at the press";
        // The pointer moves before it is let go, so the shot has to come from a drag as well as
        // from a plain tap.
        Hold({700, 1000});
        Release({700, 1000});
        EXPECT_EQ(static_cast<int>(shots.size()), c.pellets) << c.name << ": a drag that ends in a release";
        EXPECT_EQ(Magazine(), full - 1) << c.name << ": one cartridge";
        // Long enough to show a late or repeated shot after the release.
        game.engine.RunFor(0.3);
        EXPECT_EQ(static_cast<int>(shots.size()), c.pellets) << c.name;
    }
}

TEST_F(PlayerFiringTest, ASemiAutoGunFiresFourThenBurstsOfThree) {
    InCover(CoverType::RightCover, GunType::Riffle, GunModelType::AK47);
    AimLive();
    // The ten expected gaps add up to 4.0 s (0.3 + 1.1 + 0.2 + 1.1 + 0.2 + 1.1), so 4.2 s leaves
    // room for all eleven shots. Nothing is pressed: this mode fires by itself once the aim is
    // live.
    game.engine.RunFor(4.2);
    // Fire rate 0.1 s; a pause is the fire rate plus 1 s.
    const std::vector<double> expected = {0.1, 0.1, 0.1, 1.1, 0.1, 0.1, 1.1, 0.1, 0.1, 1.1};
    const std::vector<double> gaps = Gaps();
    ASSERT_GE(gaps.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(gaps[i], expected[i], kFrame + 1e-6) << "gap " << i;
    // Every bullet costs one round, so eleven shots would leave 19 of 30.
    EXPECT_EQ(Magazine(), 30 - static_cast<int>(shots.size()));
}

TEST_F(PlayerFiringTest, AnAutoGunFiresAtItsFireRateUntilReleasedAndAgainOnAPress) {
    InCover(CoverType::RightCover, GunType::SMG, GunModelType::SMG);
    AimLive();
    Press();
    game.engine.RunFor(1.0);
    const size_t held = shots.size();
    EXPECT_GE(held, 11u);
    for (const double gap : Gaps()) EXPECT_NEAR(gap, 0.1, kFrame + 1e-6);
    Release();
    EXPECT_FALSE(Player().AutoFiring());
    // Stays below the 0.75 s after which the aim is let go, so the next press finds it still live
    // and firing resumes without leaning out again.
    game.engine.RunFor(0.5);
    EXPECT_EQ(shots.size(), held) << "released: no more shots";
    Press();
    EXPECT_TRUE(Player().AutoFiring()) << "a press within 0.75 s restarts it";
    game.engine.RunFor(0.5);
    // Five intervals of 0.1 s fit into this half second; asking for more than three new shots
    // leaves slack for frame timing.
    EXPECT_GT(shots.size(), held + 3);
    EXPECT_TRUE(Player().AimActiveNow());
}

TEST_F(PlayerFiringTest, AReleaseLetsTheAimGoAfterThreeQuartersOfASecondUnlessPressedAgain) {
    InCover(CoverType::RightCover);
    AimLive();
    // Recording starts once the aim is live, so the raise that began it is not in the list.
    Record();
    Press();
    Release();
    const double released = Time::GameTime();
    game.engine.RunFor(0.5);
    Press();
    // Runs to 1.5 s after the first release, well past its 0.75 s deadline, so a release that had
    // not been cancelled would show up here.
    game.engine.RunFor(1.0);
    EXPECT_TRUE(aims.empty()) << "the press cancelled the release";
    Release();
    const double second = Time::GameTime();
    game.engine.RunFor(1.0);
    ASSERT_EQ(aims.size(), 1u);
    EXPECT_FALSE(aims[0].active);
    EXPECT_NEAR(aims[0].t - second, 0.75, 2 * kFrame + 1e-6);
    // Puts the two releases far enough apart that the one recorded raise can only belong to the
    // second.
    EXPECT_GT(second - released, 1.0);
    EXPECT_EQ(Player().ActiveState(), PlayerState::Cover);
    EXPECT_FALSE(Player().AimActiveNow());
}

TEST_F(PlayerFiringTest, AnEmptyMagazineReleasesTheAimAtOnceAndReloads) {
    struct Case {
        const char* name;
        GunType type;
        GunModelType model;
    };
    const Case cases[] = {{"single", GunType::Pistol, GunModelType::Pistol1},
                          {"auto", GunType::SMG, GunModelType::SMG}};
    for (const Case& c : cases) {
        InCover(CoverType::RightCover, c.type, c.model);
        AimLive();
        // The pistol is empty before the press. The SMG gets three rounds and runs dry while held,
        // since at 0.1 s a shot they are gone well within the half second below.
        Player().WeaponSettings()->bulletCount = c.type == GunType::Pistol ? 0 : 3;
        Record();
        Press();
        game.engine.RunFor(0.5);
        // By now the empty magazine has already let the aim go, so this release must not start a
        // second countdown.
        Release();
        ASSERT_FALSE(aims.empty()) << c.name;
        EXPECT_FALSE(aims.back().active) << c.name;
        EXPECT_TRUE(Named("Player/Body").GetComponent<AnimationController>()->Reloading()) << c.name;
        // Twice the release delay, so a second raise would have had time to arrive.
        game.engine.RunFor(1.5);
        EXPECT_EQ(aims.size(), 1u) << c.name << ": released once, not again 0.75 s later";
        EXPECT_EQ(Player().ActiveState(), PlayerState::Cover) << c.name;
    }
}

TEST_F(PlayerFiringTest, ReloadsByKeyByButtonAndByAimingDuringOne) {
    InCover(CoverType::RightCover);
    AnimationController& body = *Named("Player/Body").GetComponent<AnimationController>();
    ActionManager::PlayerReload.Raise();
    EXPECT_FALSE(body.Reloading()) << "the button is ignored with a full magazine";

    Player().WeaponSettings()->bulletCount = 5;
    Input::PressKey('J');
    // The key is held for one frame, so the player's update gets to see it.
    game.engine.Frame();
    Input::ReleaseKey('J');
    EXPECT_TRUE(body.Reloading()) << "J reloads";
    EXPECT_EQ(Magazine(), 5) << "refilled only when the reload completes";
    ActionManager::AimActive.Raise(true);
    EXPECT_EQ(Magazine(), 12) << "aiming during a reload completes it at once";
    // Past the 1.05 s at which aiming goes live; the shot expected from the reload button depends
    // on that.
    game.engine.RunFor(1.2);

    Player().WeaponSettings()->bulletCount = 5;
    ActionManager::PlayerReload.Raise();
    EXPECT_EQ(shots.size(), 1u) << "the button's release fires the pistol once while aiming";
    // One of the five rounds is fired before the reload starts, and the magazine is not refilled
    // yet: 5 - 1 = 4.
    EXPECT_EQ(Magazine(), 4);
    EXPECT_TRUE(body.Reloading());
    game.engine.Frame();
    EXPECT_FALSE(Player().AimActiveNow()) << "the aim goes at the next frame";
    EXPECT_EQ(Player().ActiveState(), PlayerState::Cover);
}

TEST_F(PlayerFiringTest, AMissSendsItsBulletTowardsAPointAHundredAndFiftyMetresAhead) {
    InCover(CoverType::RightCover);
    AimLive();
    Press();
    Release();
    const Transform& ray = *Player().RayPoint();
    ASSERT_EQ(shots.size(), 1u);
    const Vector3 expected = ray.Position() + ray.Forward() * 150.f;
    // The physics step moves it back to 10 m ahead; read it in the frame of the shot.
    EXPECT_LT(Vector3::Distance(Named("Player/Target Point").transform().Position(), expected), 10.f);
}

TEST_F(PlayerFiringTest, TheCrosshairEventFiresOnceOnEnteringAndOnceOnLeaving) {
    // The box is 40 by 40 metres and centred at eye height, so the view rests on it without any
    // aiming. The extra text starts with a comma because it is appended to the objects Build
    // already lists.
    Build({{CoverType::ShortWall}}, R"(, {"name": "Target", "position": [0, 1.6, 20],
        "components": [{"type": "BoxCollider", "size": [40, 40, 1]}, {"type": "FireableProbe"}]})");
    std::vector<bool> raised;
    // Added before the run to the cover, so the first entry cannot be missed.
    ActionManager::CrossOnEnemy.Add([&](bool on) { raised.push_back(on); });
    RunToCover();
    game.engine.RunFor(0.5);
    EXPECT_EQ(raised, (std::vector<bool>{true})) << "once, however long the view rests on it";
    // Lifts the box until its lower edge is at 80 m, clear of the ray, while the player stays
    // still. The change therefore comes from the target leaving the view.
    Named("Target").transform().SetPosition({0, 100, 20});
    game.engine.RunFor(0.5);
    EXPECT_EQ(raised, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ks
