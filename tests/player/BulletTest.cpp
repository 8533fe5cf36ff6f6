// Pooled bullets on the headless clock: hits arrive after their flight time with the damage, misses fly
// 50 m and deal nothing, own-side targets are refused (the player by its PlayerController), target boards
// stop only misses and only after 0.05 s, ReturnPool ends just its own flight, and a bullet taken from the
// pool again starts afresh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/Interfaces.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Time.h"
#include "player/Bullet.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// One frame at 60 Hz, used below as a tolerance: a test sees a change only once a frame has
// finished, so a measured time may lie up to a frame past the exact one.
constexpr double kFrame = 1.0 / 60.0;

// Something a bullet can damage; records each hit.
class DamageProbe : public Component, public IFireable {
public:
    // Holds one entry per hit in order of arrival, so comparing the whole vector checks the amount
    // and also that no second hit followed.
    std::vector<float> damages;
    // Filled together with damages, so times[i] belongs to damages[i]; it is game time and can be
    // compared with a start read from the same clock.
    std::vector<double> times;
    void OnInteractBullet(Transform& /*bulletTransform*/, float damage) override {
        damages.push_back(damage);
        times.push_back(Time::GameTime());
    }
};

// A target board: takes the bullets that touch it.
class BoardProbe : public Component, public ICollisionBullet {
public:
    int hits = 0;
    void OnInteractBullet(Bullet& bullet) override {
        ++hits;
        // The board ends the flight, not the bullet. Without this call a stopped miss would fly on
        // to its full distance, and the time that Fire measures would not show the board.
        bullet.ReturnPool();
    }
};

// The bullet as the pool holds it: a trail child, a small trigger, a kinematic body.
constexpr const char* kBulletTemplate = R"({
    "name": "Bullet", "layer": "Ignore Raycast",
    "components": [
        {"type": "Bullet", "particle": {"ref": "Trail"}},
        {"type": "SphereCollider", "isTrigger": true, "radius": 0.05},
        {"type": "Rigidbody", "isKinematic": true, "useGravity": false}
    ],
    "children": [{"name": "Trail", "active": false}]
})";

// A case builds its scene, takes a bullet, pushes it and then steps the engine by hand. Game time
// moves only while frames run, so checks made between two frames see a fixed state.
class BulletTest : public test::GameTest {
protected:
    BulletTest() { game.engine.AddSystem(&physics); }
    // The engine was given a bare pointer, and physics is destroyed with this class before the
    // base fixture goes, so it has to be taken out here first.
    ~BulletTest() override { game.engine.RemoveSystem(&physics); }

    void SetUp() override {
        // Both probe types are registered before a scene is built, because the JSON in Build
        // refers to them by these strings.
        TypeRegistry::Instance().Component<DamageProbe>("DamageProbe");
        TypeRegistry::Instance().Component<BoardProbe>("BoardProbe");
        AssetError error;
        // The path given here must stay equal to the "asset" entry of the pool in Build, or the
        // pool has no bullet to make.
        ASSERT_NE(AssetDatabase::LoadTemplateFromText(kBulletTemplate, "tests/player/Bullet", &error),
                  nullptr)
            << error.Message();
    }

    // The pool with `bullets` start-up bullets, a target straight ahead at targetZ, an enemy and the
    // player off to the sides, and whatever else the case adds.
    void Build(float targetZ = 10.f, int bullets = 2, const std::string& extra = "") {
        // std::to_string writes six decimals, so 10 becomes 10.000000, which is still a valid JSON
        // number.
        const std::string z = std::to_string(targetZ);
        // The enemy's root has the Enemy component and a probe but no collider, while its Body has
        // a collider and its own probe, so a case can tell which of the two received the damage.
        // The text in extra is pasted right after the last object and therefore has to begin with
        // a comma.
        game.BuildScene(R"([
            {"name": "Managers", "components": [{"type": "ZelmManagers"}]},
            {"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
                {"poolType": "PistolBullet", "startingCreateCount": )" +
                        std::to_string(bullets) + R"(, "prefabs": [{"asset": "tests/player/Bullet"}]}]}]},
            {"name": "Target", "position": [0, 0, )" +
                        z + R"(], "components": [{"type": "BoxCollider"}, {"type": "DamageProbe"}]},
            {"name": "Enemy", "position": [20, 0, 0], "components": [{"type": "Enemy"}, {"type": "DamageProbe"}],
             "children": [{"name": "Body", "components": [{"type": "BoxCollider"}, {"type": "DamageProbe"}]}]},
            {"name": "Player", "position": [-20, 0, 0],
             "components": [{"type": "BoxCollider"}, {"type": "DamageProbe"}, {"type": "PlayerController"}]},
            {"name": "Stand-in", "position": [-20, 0, 5],
             "components": [{"type": "BoxCollider"}, {"type": "DamageProbe"}]})" +
                        extra + "]");
        game.engine.Frame();
    }

    GameObject& Named(std::string_view path) {
        GameObject* found = game.ActiveScene().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }
    DamageProbe& Probe(std::string_view path) { return *Named(path).GetComponent<DamageProbe>(); }

    // A bullet from the pool at the origin.
    static Bullet& Take(const Vector3& at = Vector3::Zero()) {
        // The bullet is requested through the hub, so it comes from the scene's PoolManager and
        // Build has to run before this.
        GameObject* object = ActionManager::GetItemFromPool.Call(PoolType::PistolBullet, at, nullptr);
        EXPECT_NE(object, nullptr);
        return *object->GetComponent<Bullet>();
    }
    // The trail child is inactive in the template, so an active one means that a flight has
    // switched it on.
    static bool TrailShown(const Bullet& bullet) { return bullet.particle->ActiveSelf(); }
    // Reads the pool state from the active flag: a bullet handed out is active, one lying in the
    // pool is not.
    static bool Pooled(const Bullet& bullet) { return !bullet.gameObject().ActiveSelf(); }

    // Frames until the condition holds, at most `limit`.
    template <class Condition>
    int FramesUntil(Condition condition, int limit = 240) {
        int frames = 0;
        // The condition is tested before the first frame, so one that already holds gives 0. The
        // default limit is 240 / 60 = 4 s, far above the longest flight here of about 0.77 s; a
        // result equal to the limit can mean that the condition never held, so callers check the
        // outcome afterwards.
        while (!condition() && frames < limit) {
            game.engine.Frame();
            ++frames;
        }
        return frames;
    }

    // Owned by the fixture and lent to the engine; the trigger contacts with the boards depend on
    // it.
    PhysicsSystem physics;
};

TEST_F(BulletTest, AHitArrivesAfterItsFlightTimeWithTheDamageAndGoesBackToThePool) {
    struct Case {
        float distance;
        double seconds;
    };
    // The times are 0.015 s per metre to the target's centre. The point pushed lies half a metre
    // nearer, so for 10 m the flight itself lasts 9.5 * 0.015 = 0.1425 s, and the one-frame
    // tolerance around 0.15 s covers the difference.
    const Case cases[] = {{10.f, 0.15}, {20.f, 0.3}, {2.f, 0.03}};
    for (const Case& c : cases) {
        const std::string name = std::to_string(c.distance) + " m";
        Build(c.distance);
        Bullet& bullet = Take();
        DamageProbe& target = Probe("Target");
        const Vector3 point(0.f, 0.f, c.distance - 0.5f);
        const double start = Time::GameTime();
        bullet.Push(BulletType::FromPlayer, point, &Named("Target").transform(), 25.f);
        EXPECT_TRUE(TrailShown(bullet)) << name;

        FramesUntil([&] { return !target.damages.empty(); });
        ASSERT_EQ(target.damages, (std::vector<float>{25.f})) << name;
        EXPECT_NEAR(target.times[0] - start, c.seconds, kFrame + 1e-6) << name;
        EXPECT_LT(Vector3::Distance(bullet.transform().Position(), point), 1e-3f)
            << name << ": at the hit point";
        EXPECT_FALSE(TrailShown(bullet)) << name;
        EXPECT_FALSE(Pooled(bullet)) << name << ": the return waits for the next frame";
        // Arrival hides the trail and deals the damage at once, but the object goes inactive one
        // frame later, so this frame has to lie between the two Pooled checks.
        game.engine.Frame();
        EXPECT_TRUE(Pooled(bullet)) << name;
        // A further second would bring out a second delivery from a flight that was still running
        // after the return.
        game.engine.RunFor(1.0);
        EXPECT_EQ(target.damages.size(), 1u) << name;
    }
}

TEST_F(BulletTest, TenMetresTakeNineFrames) {
    Build(10.f);
    Bullet& bullet = Take();
    DamageProbe& target = Probe("Target");
    bullet.Push(BulletType::FromEnemy, {0, 0, 10}, &Named("Target").transform(), 5.f);
    const int frames = FramesUntil([&] { return !target.damages.empty(); });
    // 10 m * 0.015 s = 0.15 s, which is 9 frames of 1/60 s; one frame either way is allowed for
    // where in a frame the flight starts and ends.
    EXPECT_NEAR(frames, 9, 1);
}

TEST_F(BulletTest, AMissFliesFiftyMetresInThreeQuartersOfASecondAndDealsNothing) {
    struct Case {
        const char* name;
        Vector3 farPoint;
        BulletType side;
    };
    // The player aims 150 m ahead, an enemy 50 m; the target stands in the way of the first two.
    const Case cases[] = {{"player's far point", {0, 0, 150}, BulletType::FromPlayer},
                          {"enemy's far point", {0, 0, 50}, BulletType::FromEnemy},
                          {"sideways", {100, 0, 0}, BulletType::FromPlayer}};
    for (const Case& c : cases) {
        // The scene is rebuilt for each case, so the probes start empty and the bullet comes from
        // a new pool.
        Build(20.f);
        Bullet& bullet = Take();
        const double start = Time::GameTime();
        bullet.Push(c.side, c.farPoint, nullptr, 0.f);
        FramesUntil([&] { return Pooled(bullet); });
        // 50 m * 0.015 s = 0.75 s of flight, plus the frame that the return waits. The tolerance
        // of one frame accepts about 0.75 to 0.783 s.
        EXPECT_NEAR(Time::GameTime() - start, 0.75 + kFrame, kFrame + 1e-6) << c.name;
        // Only the direction of the far point counts: (0, 0, 150) and (0, 0, 50) both end at (0,
        // 0, 50), and (100, 0, 0) ends at (50, 0, 0).
        const Vector3 expected = c.farPoint.Normalized() * 50.f;
        EXPECT_LT(Vector3::Distance(bullet.transform().Position(), expected), 1e-2f) << c.name;
        // The sideways miss passes through the enemy's body at x = 20, so that probe staying empty
        // is a real check too.
        for (const char* probe : {"Target", "Enemy", "Enemy/Body", "Player"})
            EXPECT_TRUE(Probe(probe).damages.empty()) << c.name << ": " << probe;
    }
}

TEST_F(BulletTest, OwnSideTargetsAreRefusedAndTheBulletReturnsTheNextFrame) {
    struct Case {
        const char* name;
        BulletType side;
        const char* target;
        bool refused;
    };
    // Enemy/Body has no Enemy component of its own, so refusing it shows that the side is judged
    // by the object's parents as well. The same body accepts a player's bullet, so the refusal
    // depends on the shooter's side and not on the target alone.
    const Case cases[] = {
        {"enemy at an enemy's body part", BulletType::FromEnemy, "Enemy/Body", true},
        {"enemy at itself", BulletType::FromEnemy, "Enemy", true},
        {"player at the player", BulletType::FromPlayer, "Player", true},
        {"player at what an older provider of the player's transform answers", BulletType::FromPlayer,
         "Stand-in", false},
        {"player at an enemy's body part", BulletType::FromPlayer, "Enemy/Body", false},
        {"enemy at the player", BulletType::FromEnemy, "Player", false},
        {"enemy at a plain target", BulletType::FromEnemy, "Target", false},
    };
    for (const Case& c : cases) {
        Build();
        // Only the PlayerController marks the player: a transform the hub answers with proves nothing.
        Transform* standIn = &Named("Stand-in").transform();
        ActionManager::GetPlayerTransform.SetValue({});
        ActionManager::GetPlayerTransform.Add([standIn] { return standIn; });
        // Starting at x = 1 and not at the origin lets the position check below tell a bullet that
        // stayed where it was taken from one that was reset to zero.
        Bullet& bullet = Take({1, 0, 0});
        Transform& target = Named(c.target).transform();
        bullet.Push(c.side, target.Position(), &target, 30.f);
        if (c.refused) {
            EXPECT_FALSE(TrailShown(bullet)) << c.name;
            EXPECT_FALSE(bullet.InFlight()) << c.name;
            EXPECT_FALSE(Pooled(bullet)) << c.name;
            // Refusal takes effect inside Push, with no trail and no flight, yet the return still
            // takes a frame, as it does after a hit.
            game.engine.Frame();
            EXPECT_TRUE(Pooled(bullet)) << c.name << ": back in the pool the next frame";
            EXPECT_LT(Vector3::Distance(bullet.transform().Position(), {1, 0, 0}), 1e-4f) << c.name;
        }
        game.engine.RunFor(1.0);
        const std::vector<float> expected = c.refused ? std::vector<float>{} : std::vector<float>{30.f};
        EXPECT_EQ(Probe(c.target).damages, expected) << c.name;
    }
}

// Adds a trigger board on the line of fire. Bullet and board meet through the physics system, so
// these cases also cover the moment from which a miss can be stopped.
class BoardTest : public BulletTest {
protected:
    // Fires at z = 30 (a hit on the target there, or a miss) past a 10 cm board at boardZ; the seconds
    // until the bullet is back in the pool.
    double Fire(float boardZ, bool hit) {
        Build(30.f, 2,
              R"(, {"name": "Board", "position": [0, 0, )" + std::to_string(boardZ) +
                  R"(], "components": [{"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 0.1]},
                     {"type": "BoardProbe"}]})");
        Bullet& bullet = Take();
        const double start = Time::GameTime();
        // The null target is what makes the second shot a miss; its damage of 0 is never
        // delivered.
        if (hit)
            bullet.Push(BulletType::FromPlayer, {0, 0, 30}, &Named("Target").transform(), 10.f);
        else
            bullet.Push(BulletType::FromPlayer, {0, 0, 150}, nullptr, 0.f);
        // The wait ends the same way whether the board gave the bullet back or the flight ran out,
        // so the returned time tells the two apart.
        FramesUntil([&] { return Pooled(bullet); });
        return Time::GameTime() - start;
    }
    // Reads the board of the scene built last, so call it after Fire and before the next one.
    int BoardHits() { return Named("Board").GetComponent<BoardProbe>()->hits; }
};

TEST_F(BoardTest, AThinBoardAnywhereInAMissesWayStopsIt) {
    // Every spot between two physics steps: the trigger sweeps the way it flew since the last step.
    for (float z = 8.f; z <= 12.f; z += 0.25f) {
        const std::string name = "board at " + std::to_string(z) + " m";
        const double seconds = Fire(z, false);
        EXPECT_EQ(BoardHits(), 1) << name;
        // For a board at 10 m the bullet cannot be back before 0.15 s.
        EXPECT_GE(seconds, z * Bullet::kSecondsPerMetre - 1e-6) << name;
        // The same board allows 0.15 + 4 / 60 = 0.217 s, still far below the 0.767 s of a miss
        // that was not stopped.
        EXPECT_LE(seconds, z * Bullet::kSecondsPerMetre + 4 * kFrame + 1e-6) << name << ": stopped there";
    }
}

TEST_F(BoardTest, BoardsDoNotStopHitsOrTheFirstTwentiethOfASecondOfAMiss) {
    struct Case {
        const char* name;
        float boardZ;
        bool hit;
        double seconds;  // until the bullet is back in the pool
    };
    // In 0.05 s a miss covers 0.05 / 0.015 = 3.3 m, so both near boards are behind it before it
    // can touch anything. The hit takes 30 * 0.015 = 0.45 s and ignores a board at a distance
    // where a miss would be stopped.
    const Case cases[] = {
        {"a miss passes a board at 0.5 m", 0.5f, false, 0.75 + kFrame},
        {"a miss passes a board at 2 m", 2.f, false, 0.75 + kFrame},
        {"a hit passes a board at 10 m", 10.f, true, 0.45 + kFrame},
    };
    for (const Case& c : cases) {
        const double seconds = Fire(c.boardZ, c.hit);
        EXPECT_EQ(BoardHits(), 0) << c.name;
        EXPECT_NEAR(seconds, c.seconds, kFrame + 1e-6) << c.name;
    }
}

TEST_F(BulletTest, ReturnPoolEndsOnlyItsOwnFlight) {
    Build(10.f);
    Bullet& first = Take();
    Bullet& second = Take();
    ASSERT_NE(&first, &second);
    Transform& target = Named("Target").transform();
    // The two flights share target and path and differ in damage, so the single value recorded at
    // the end names the bullet that delivered it.
    first.Push(BulletType::FromPlayer, {0, 0, 9.5f}, &target, 10.f);
    second.Push(BulletType::FromPlayer, {0, 0, 9.5f}, &target, 20.f);
    // Three frames are 0.05 s, well before the arrival at 9.5 * 0.015 = 0.1425 s, so the first
    // bullet is given back in mid-flight.
    game.engine.RunFrames(3);
    first.ReturnPool();
    const Vector3 stoppedAt = first.transform().Position();
    EXPECT_FALSE(TrailShown(first));
    game.engine.RunFor(1.0);
    EXPECT_EQ(Probe("Target").damages, (std::vector<float>{20.f})) << "the returned bullet delivers nothing";
    EXPECT_TRUE(Pooled(first));
    EXPECT_LT(Vector3::Distance(first.transform().Position(), stoppedAt), 1e-4f) << "its flight was killed";
}

TEST_F(BulletTest, ABulletIsGivenBackOncePerHandOut) {
    // With one bullet in the pool the next Take has to hand out the same object, which the later
    // check relies on.
    Build(10.f, 1);
    int returns = 0;
    ActionManager::ReturnItemToPool.Add([&](GameObject*, PoolType) { ++returns; });
    Bullet& bullet = Take();
    bullet.Push(BulletType::FromPlayer, {0, 0, 150}, nullptr, 0.f);
    bullet.ReturnPool();
    bullet.ReturnPool();
    // Outlasts the 0.75 s of the miss, so a completion that still gave the bullet back would be
    // counted.
    game.engine.RunFor(1.0);
    EXPECT_EQ(returns, 1) << "the completion and the second call add nothing";

    Bullet& again = Take();
    ASSERT_EQ(&again, &bullet) << "the pool hands the same bullet out";
    again.ReturnPool();
    game.engine.Frame();
    EXPECT_EQ(returns, 2) << "handed out again, it can be given back again";
}

TEST_F(BulletTest, ABulletGivenBackDoesNotFlyUntilItIsHandedOutAgain) {
    Build(10.f, 1);
    Bullet& bullet = Take();
    bullet.ReturnPool();
    Transform& target = Named("Target").transform();
    // Pushed in the same frame as the return, before any frame could switch the object off, so the
    // refusal must come from the bullet's own state.
    bullet.Push(BulletType::FromPlayer, {0, 0, 9.5f}, &target, 10.f);
    EXPECT_FALSE(bullet.InFlight());
    EXPECT_FALSE(TrailShown(bullet));
    game.engine.RunFor(0.5);
    EXPECT_TRUE(Probe("Target").damages.empty());
    EXPECT_TRUE(Pooled(bullet));

    Bullet& again = Take();
    ASSERT_EQ(&again, &bullet);
    again.Push(BulletType::FromPlayer, {0, 0, 9.5f}, &target, 10.f);
    game.engine.RunFor(0.5);
    EXPECT_EQ(Probe("Target").damages, (std::vector<float>{10.f}));
}

TEST_F(BulletTest, ABulletTakenFromThePoolAgainStartsUnableToInteract) {
    Build(30.f, 1);
    Bullet& bullet = Take();
    EXPECT_FALSE(bullet.CanInteract()) << "a new bullet";
    bullet.Push(BulletType::FromPlayer, {0, 0, 150}, nullptr, 0.f);
    // Two frames are 0.033 s, and the three that follow make it 0.083 s, so the checks lie on
    // either side of the 0.05 s mark.
    game.engine.RunFrames(2);
    EXPECT_FALSE(bullet.CanInteract()) << "not before 0.05 s";
    game.engine.RunFrames(3);
    EXPECT_TRUE(bullet.CanInteract()) << "0.05 s into the miss";
    bullet.ReturnPool();
    game.engine.Frame();
    ASSERT_TRUE(Pooled(bullet));

    Bullet& reused = Take();
    ASSERT_EQ(&reused, &bullet);
    EXPECT_FALSE(reused.CanInteract()) << "taken again";

    // A miss given back before its 0.05 s are up must not arm the bullet's next flight.
    reused.Push(BulletType::FromPlayer, {0, 0, 150}, nullptr, 0.f);
    // One frame is 0.017 s, so the timer of this miss is still pending when the bullet is given
    // back.
    game.engine.Frame();
    reused.ReturnPool();
    game.engine.Frame();
    Bullet& third = Take();
    ASSERT_EQ(&third, &bullet);
    third.Push(BulletType::FromPlayer, {0, 0, 30}, &Named("Target").transform(), 1.f);
    // Past the 0.05 s at which a leftover timer would fire, yet well inside the 0.45 s of this
    // flight.
    game.engine.RunFor(0.1);
    EXPECT_FALSE(third.CanInteract()) << "a hit flight never interacts";
}

}  // namespace
}  // namespace ks
