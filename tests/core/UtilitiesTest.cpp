// The shared helpers: money text, angle clamp, remap, hierarchy searches, centring, delayed calls and
// delayed pool returns, list helpers and the component copy.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/ArrayExt.h"
#include "core/EnumExtension.h"
#include "core/GameManager.h"
#include "core/Run.h"
#include "core/SceneObjectExtension.h"
#include "core/ZelmMath.h"
#include "engine/camera/Camera.h"
#include "engine/runtime/Time.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

namespace Ext = SceneObjectExtension;

// Checks helpers that much of the game leans on, in two styles. The pure number and text functions
// run through tables of named cases, while the hierarchy, delayed-call and pool helpers run
// against a scene built by the game fixture. In the timed tests the engine is stepped by hand, so
// the order of asking, stopping, clearing and running frames is itself what is tested. Several
// cases pin results a caller could misread, such as an index of 0 for an empty list.
TEST(MoneyTextTest, BandsAndOneDecimal) {
    struct Case {
        float money;
        const char* text;
    };
    // The band is picked from the amount before rounding, then the amount is divided by the band's
    // unit: 2345678 / 1e6 = 2.345678 gives $2.3Mn. Rounding never moves an amount up a band, so
    // 999999 stays in thousands as $1000.0k and 999.95 stays plain as $1000.0. Negative amounts
    // get no suffix, as -5000 shows.
    const Case cases[] = {
        {0.f, "$0.0"},
        {950.f, "$950.0"},
        {999.9f, "$999.9"},
        {1000.f, "$1.0k"},
        {1500.f, "$1.5k"},
        {999999.f, "$1000.0k"},
        {1e6f, "$1.0Mn"},
        {2345678.f, "$2.3Mn"},
        {1e9f, "$1.0Bl"},
        {5e9f, "$5.0Bl"},
        {-5.f, "$-5.0"},
        {-5000.f, "$-5000.0"},
        {1e12f, "$1.0Tr"},
        {2.5e13f, "$25.0Tr"},
        {0.5f + 0.5f, "$1.0"},
        // An exact half rounds away from zero, as a player reads money: 1,250 is $1.3k, not $1.2k.
        {1250.f, "$1.3k"},
        {0.25f, "$0.3"},
        {-0.25f, "$-0.3"},
        {3250000.f, "$3.3Mn"},
        // The shown digit rounds the amount as written, not its binary value (0.35f is 0.34999999...).
        {0.35f, "$0.4"},
        {1.05f, "$1.1"},
        {0.45f, "$0.5"},
        {-0.35f, "$-0.4"},
        {0.34f, "$0.3"},
        {999.95f, "$1000.0"},
        {1150.f, "$1.2k"},
        {2050.f, "$2.1k"},
        {1050000.f, "$1.1Mn"},
        {4.35e9f, "$4.4Bl"},
        {0.049f, "$0.0"},
        {-0.01f, "$-0.0"},
        {3.4e38f, "$340000000000000000000000000.0Tr"},  // the largest float, without overflow
        {INFINITY, "$inf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EnumExtension::ToMoney(c.money), c.text);
    }
}

// An angle inside the window comes back as it was given, so 350 in -30..90 stays 350 and does not
// become -10. One outside goes to the nearer edge, written in the turn closest to the current
// angle: 200 is the same direction as -160, which is 95 from -65 and 135 from 65, so the result is
// -65 + 360 = 295.
TEST(ClampAngleTest, ClampsIntoWindowsThatMayWrapThroughZero) {
    struct Case {
        const char* name;
        float current, min, max, expected;
    };
    // A minimum above the maximum means a window through zero: 300..60 spans 120 degrees. 10 lies
    // inside it, while 100 is 40 past the end and 160 from the start, so it goes to 60.
    const Case cases[] = {
        {"above the window", 100.f, -65.f, 65.f, 65.f},
        {"below the window", -100.f, -65.f, 65.f, -65.f},
        {"inside", 30.f, -65.f, 65.f, 30.f},
        {"inside, expressed past 180", 350.f, -30.f, 90.f, 350.f},
        {"nearest edge expressed near current", 200.f, -65.f, 65.f, 295.f},
        {"on the edge", 65.f, -65.f, 65.f, 65.f},
        {"wrapping window, inside", 10.f, 300.f, 60.f, 10.f},
        {"wrapping window, past its end", 100.f, 300.f, 60.f, 60.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(ZelmMath::ClampAngle(c.current, c.min, c.max), c.expected, 1e-3f);
    }
}

// The value becomes a fraction of the input range, held to 0..1, and is then laid over the output
// range. Either range may descend: 25 of 0..100 onto 10..0 gives 10 - 0.25 * 10 = 7.5, and 75 on
// 100..0 is a quarter of the way. An input range of no width would divide by zero, so the answer
// there is the output minimum.
TEST(RemapTest, ClampedLinearMapAndEmptyInputRange) {
    struct Case {
        const char* name;
        float value, inMin, inMax, outMin, outMax, expected;
    };
    const Case cases[] = {
        {"middle", 50.f, 0.f, 100.f, 0.f, 1.f, 0.5f},
        {"below clamps", -10.f, 0.f, 100.f, 0.f, 1.f, 0.f},
        {"above clamps", 150.f, 0.f, 100.f, 0.f, 1.f, 1.f},
        {"descending output", 25.f, 0.f, 100.f, 10.f, 0.f, 7.5f},
        {"descending input", 75.f, 100.f, 0.f, 0.f, 1.f, 0.25f},
        {"empty input range", 5.f, 3.f, 3.f, 2.f, 8.f, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FLOAT_EQ(ZelmMath::Remap(c.value, c.inMin, c.inMax, c.outMin, c.outMax), c.expected);
    }
}

// Supplies a new scene and a short way to build trees in it; gtest makes a new fixture object for
// each test, so no objects carry over.
class HierarchyTest : public test::GameTest {
protected:
    // The parent is attached before the position is set, so `position` is a world position even
    // under a parent that is not at the origin. The returned reference lets tests compare objects
    // by address, which matters where names repeat.
    Transform& Make(const std::string& name, Transform* parent = nullptr, Vector3 position = Vector3()) {
        Transform& t = scene.CreateGameObject(name, parent).transform();
        t.SetPosition(position);
        return t;
    }
    // Initialised after the base class has built `game`, which it needs.
    Scene& scene = game.NewScene();
};

// At each level the direct children are checked first, and only then is each child's subtree
// searched in order. This is not a plain breadth-first search: from Root, the Hand three levels
// down under A wins over the Hand two levels down under B, because A comes first.
TEST_F(HierarchyTest, FindDeepChildPrefersDirectChildrenThenEarlierSubtrees) {
    Transform& root = Make("Root");
    Transform& a = Make("A", &root);
    Transform& deepInA = Make("Hand", &Make("Arm", &a));
    Transform& b = Make("B", &root);
    Transform& inB = Make("Hand", &b);
    Transform& directLater = Make("Target", &root);
    Make("Target", &a);  // a deeper namesake in an earlier child

    struct Case {
        const char* name;
        const char* search;
        Transform* expected;
    };
    const Case cases[] = {
        {"a direct child beats a deeper namesake", "Target", &directLater},
        {"the first subtree is searched whole before the next", "Hand", &deepInA},
        {"nothing of that name", "Foot", nullptr},
        {"the parent itself is not below itself", "Root", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Ext::FindDeepChild(root, c.search), c.expected);
    }
    // Started from B, the same name finds the other Hand, so the result depends on the starting
    // parent.
    EXPECT_EQ(Ext::FindDeepChild(b, "Hand"), &inB);
}

// Carries no data, which is enough for collecting components. The copy test also uses it as a type
// with no registered fields.
class Tag : public Component {};

// Self has a Tag too, so a search that included the starting object would return one entry more.
// The flag asks for inactive objects: Hidden is switched off and shows up only when it is true.
// The results follow hierarchy order.
TEST_F(HierarchyTest, ComponentsInChildrenLeaveOutTheObjectItself) {
    Transform& self = Make("Self");
    self.gameObject().AddComponent<Tag>();
    Tag& first = Make("First", &self).gameObject().AddComponent<Tag>();
    Transform& second = Make("Second", &self);
    Tag& secondTag = second.gameObject().AddComponent<Tag>();
    Transform& hidden = Make("Hidden", &second);
    Tag& hiddenTag = hidden.gameObject().AddComponent<Tag>();
    hidden.gameObject().SetActive(false);

    EXPECT_EQ(Ext::GetComponentsInChildrenWithoutSelf<Tag>(self, false),
              (std::vector<Tag*>{&first, &secondTag}));
    EXPECT_EQ(Ext::GetComponentsInChildrenWithoutSelf<Tag>(self, true),
              (std::vector<Tag*>{&first, &secondTag, &hiddenTag}));
}

// The parent goes to the average of its children, with 0.5 added to the sum of the heights before
// dividing. For two children x is (2 + 4) / 2 = 3 and y is (0 + 2 + 0.5) / 2 = 1.25; for one child
// y is (1 + 0.5) / 1 = 1.5.
TEST_F(HierarchyTest, CenterOnChildrenMovesTheParentAndKeepsTheChildren) {
    struct Case {
        const char* name;
        std::vector<Vector3> children;
        Vector3 expected;
    };
    const Case cases[] = {
        {"two children", {{2.f, 0.f, 4.f}, {4.f, 2.f, 0.f}}, {3.f, 1.25f, 2.f}},
        {"one child", {{1.f, 1.f, 1.f}}, {1.f, 1.5f, 1.f}},
        {"no children: stays put", {}, {7.f, 7.f, 7.f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts away from every expected centre, so a parent that failed to move would be
        // noticed, and the childless case has a position to keep.
        Transform& parent = Make(std::string("Parent ") + c.name, nullptr, {7.f, 7.f, 7.f});
        std::vector<Transform*> kids;
        for (size_t i = 0; i < c.children.size(); ++i)
            kids.push_back(&Make("Child " + std::to_string(i), &parent, c.children[i]));
        Ext::CenterOnChildred(parent);
        EXPECT_TRUE(ApproxEqual(parent.Position(), c.expected));
        ASSERT_EQ(parent.ChildCount(), static_cast<int>(kids.size()));
        // Moving a parent normally carries its children along, so both their world positions and
        // their sibling order have to survive the move.
        for (size_t i = 0; i < kids.size(); ++i) {
            EXPECT_EQ(parent.GetChild(static_cast<int>(i)), kids[i]) << "the order is kept";
            EXPECT_TRUE(ApproxEqual(kids[i]->Position(), c.children[i])) << "world positions are kept";
        }
    }
}

TEST_F(HierarchyTest, ChildPicksClosestTargetsPathsAndCentre) {
    Transform& root = Make("Root");
    // With no children the pickers return null, so callers must check before using the result.
    EXPECT_EQ(Ext::GetFirstChild(root), nullptr);
    EXPECT_EQ(Ext::GetRandomChild(root), nullptr);
    Transform& near1 = Make("Near 1", &root, {1.f, 0.f, 0.f});
    Transform& near2 = Make("Near 2", &root, {-1.f, 0.f, 0.f});
    Transform& far = Make("Far", &root, {5.f, 0.f, 0.f});
    EXPECT_EQ(Ext::GetFirstChild(root), &near1);
    EXPECT_EQ(Ext::GetLastChild(root), &far);

    // Far comes first, so returning the first entry would fail. The two near ones are both 1 away
    // from the root, which makes the tie.
    const std::vector<Transform*> targets{&far, &near1, &near2};
    EXPECT_EQ(Ext::GetClosestTarget(root, targets), &near1) << "on a tie the earlier one";
    EXPECT_EQ(Ext::GetClosestTarget(root, {}), nullptr);
    const std::vector<Vector3> points{{3.f, 0.f, 0.f}, {0.f, 2.f, 0.f}, {0.f, -2.f, 0.f}};
    EXPECT_EQ(Ext::GetClosestPosition(Vector3::Zero(), points), 1);
    // An empty list also gives 0, which looks like a valid index; the caller has to check for
    // emptiness before indexing.
    EXPECT_EQ(Ext::GetClosestPosition(Vector3::Zero(), {}), 0);

    far.SetEulerAngles({0.f, 90.f, 0.f});  // forward is +x
    // The middle point lies halfway between the two objects, (-1 + 5) / 2 = 2, and the last lies
    // 1.5 beyond the target along its forward direction, 5 + 1.5 = 6.5. The rotation above
    // therefore decides where the path ends.
    const std::vector<Vector3> path = Ext::GetPath(near2, far);
    ASSERT_EQ(path.size(), 3u);
    EXPECT_TRUE(ApproxEqual(path[1], {2.f, 0.f, 0.f}));
    EXPECT_TRUE(ApproxEqual(path[2], {6.5f, 0.f, 0.f}));

    // (5 + 1 - 1) / 3 = 5/3. An empty list gives the origin and a warning, since there is no count
    // to divide by.
    EXPECT_TRUE(ApproxEqual(Ext::GetCenterOfObjects(targets), {5.f / 3.f, 0.f, 0.f}));
    EXPECT_TRUE(ApproxEqual(Ext::GetCenterOfObjects({}), Vector3::Zero()));
    EXPECT_TRUE(game.log.Contains(LogLevel::Warning, "List of objects is empty or null."));
}

TEST_F(HierarchyTest, LayersAndResets) {
    Transform& root = Make("Root");
    Transform& child = Make("Child", &root);
    Transform& grandchild = Make("Grandchild", &child);
    Ext::SetLayerRecursively(root.gameObject(), "UI");
    EXPECT_EQ(grandchild.gameObject().Layer(), Layers::kUI);
    // Only this object changes, unlike the recursive form: the grandchild stays on the UI layer.
    Ext::SetLayer(child.gameObject(), "Default");
    EXPECT_EQ(child.gameObject().Layer(), Layers::kDefault);
    EXPECT_EQ(grandchild.gameObject().Layer(), Layers::kUI);
    Ext::SetLayer(child.gameObject(), "No Such Layer");
    EXPECT_EQ(child.gameObject().Layer(), Layers::kDefault) << "an unknown layer changes nothing";

    Transform& mover = Make("Mover", nullptr, {3.f, 3.f, 3.f});
    mover.SetLocalScale({2.f, 2.f, 2.f});
    root.SetPosition({10.f, 0.f, 0.f});
    // The mover starts displaced and scaled, so the reset is visible. Its local pose is cleared
    // after parenting, which puts it at the root's (10, 0, 0) and not at its old world position of
    // (3, 3, 3).
    Ext::SetParentAndResetTransform(mover, &root);
    EXPECT_EQ(mover.Parent(), &root);
    EXPECT_TRUE(ApproxEqual(mover.Position(), {10.f, 0.f, 0.f}));
    EXPECT_TRUE(ApproxEqual(mover.LocalScale(), Vector3::One()));
}

TEST_F(HierarchyTest, CopyComponentCopiesRegisteredFieldsAndRefusesUnregisteredTypes) {
    Transform& source = Make("Source");
    Camera& original = source.gameObject().AddComponent<Camera>();
    original.orthographic = true;
    original.orthographicSize = 3.f;
    GameObject& destination = scene.CreateGameObject("Destination");

    Camera* copy = Ext::CopyComponent<Camera>(original, destination);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->gameObject().Name(), "Destination");
    EXPECT_TRUE(copy->orthographic);
    EXPECT_FLOAT_EQ(copy->orthographicSize, 3.f);

    // A null result does not mean that nothing happened. The copy follows the original's real
    // type, so a second Camera is added here, and only the conversion to the asked type fails.
    EXPECT_EQ(Ext::CopyComponent<Tag>(original, destination), nullptr) << "added, but not of the asked type";
    EXPECT_EQ(destination.GetComponents<Camera>().size(), 2u);

    // For a type without registered fields the copy is refused before anything is added, so the
    // destination stays as it was.
    Tag& unregistered = source.gameObject().AddComponent<Tag>();
    EXPECT_EQ(Ext::CopyComponent(unregistered, destination), nullptr);
    EXPECT_EQ(destination.GetComponent<Tag>(), nullptr);
}

// Opens a scene before the test body, so that delayed calls have somewhere to live.
class DelayedCallTest : public test::GameTest {
protected:
    Scene& scene = game.NewScene();
};

// Asks for a delayed call from its Start, inside a frame, as game code does.
class Asker : public Component {
public:
    float delay = 0.f;
    // Frame numbers, not seconds, so that the wait can be compared exactly.
    uint64_t askedAt = 0;
    uint64_t ranAt = 0;
    bool ran = false;
    void Start() override {
        askedAt = Time::FrameCount();
        // Captures `this`, so the object must outlive the delay; the test keeps it alive until the
        // call has run.
        Run::After(delay, [this] {
            ran = true;
            ranAt = Time::FrameCount();
        });
        EXPECT_FALSE(ran) << "never at once";
    }
};

TEST_F(DelayedCallTest, RunsAtTheFirstFrameAtOrAfterTheDelay) {
    struct Case {
        const char* name;
        float delay;
        uint64_t frames;  // after the frame that asked
    };
    // The clock steps 1/60 s a frame. 0.02 s is longer than one frame (0.0167) and shorter than
    // two (0.0333), so it lands on the second; 0.5 s is exactly 30 frames.
    const Case cases[] = {
        {"zero: the next frame", 0.f, 1}, {"a frame and a bit", 0.02f, 2}, {"half a second", 0.5f, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Asker& asker = scene.CreateGameObject(c.name).AddComponent<Asker>();
        // Set before the first frame, because Start reads it there.
        asker.delay = c.delay;
        // Enough for the longest case: one frame for Start and 30 for the wait.
        game.engine.RunFrames(40);
        ASSERT_TRUE(asker.ran);
        EXPECT_EQ(asker.ranAt - asker.askedAt, c.frames);
    }
}

TEST_F(DelayedCallTest, BelongsToTheRegistryNotTheCallerAndCanBeStopped) {
    GameObject& caller = scene.CreateGameObject("Caller");
    int calls = 0;
    Run::After(0.1f, [&] { ++calls; });
    scene.DestroyImmediate(caller);
    // Adds 100, not 1, so a stopped call that ran anyway would be told apart from the other call
    // running twice.
    const RunHandle stopped = Run::After(0.1f, [&] { calls += 100; });
    Run::After(0.1f, nullptr);  // an empty call waits and does nothing
    Run::Stop(stopped);
    game.engine.RunFor(0.5);
    EXPECT_EQ(calls, 1);
    EXPECT_NE(scene.Find("ZelmManagers"), nullptr) << "the registry was created to host the calls";
}

TEST_F(DelayedCallTest, AHandleKeptPastAReloadLeavesTheNextScenesCallsAlone) {
    int calls = 0;
    // Still pending when the scene is replaced, so its call must never run.
    const RunHandle stale = Run::After(0.5f, [&] { calls += 100; });
    game.NewScene();
    // The new registry's first call takes the slot the stale handle names.
    const RunHandle live = Run::After(0.5f, [&] { ++calls; });
    // Both handles name the same slot, so a handle has to hold more than the slot to tell the
    // calls apart. Without that, stopping the stale one would cancel the live call.
    EXPECT_FALSE(Run::IsPending(stale));
    Run::Stop(stale);
    EXPECT_TRUE(Run::IsPending(live));
    game.engine.RunFor(1.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(DelayedCallTest, AGameEventSnapshotCallsTheHandlersHeldWhenItWasTaken) {
    GameManager& gm = GameManager::Instance();
    std::vector<std::string> calls;
    gm.GameWin.Add(gm, [&] { calls.push_back("screen"); });
    RunAction delayed = gm.GameWin.Snapshot();
    EXPECT_TRUE(delayed.IsInline());  // a delayed call of a snapshot allocates nothing
    Run::After(1.f, std::move(delayed));
    // Added while the delay is running. The snapshot holds its own list of handlers, so this one
    // is not called, although it is subscribed by the time the call runs.
    gm.GameWin.Add(gm, [&] { calls.push_back("late"); });
    game.engine.RunFor(1.1);
    EXPECT_EQ(calls, std::vector<std::string>{"screen"});
    EXPECT_EQ(game.TraceOf("game").size(), 1u);
}

TEST_F(DelayedCallTest, ReturnPoolRaisesNextFrameAndOnlyIfTheHubStillListens) {
    GameObject& bullet = scene.CreateGameObject("Bullet");
    game.engine.Frame();  // between frames, waits count from the frame that just ran
    std::vector<std::pair<GameObject*, PoolType>> returned;
    ActionManager::ReturnItemToPool.Add(
        [&](GameObject* item, PoolType kind) { returned.emplace_back(item, kind); });

    // A delay of 0 still waits for the next frame; the item is not handed over inside this call.
    Ext::ReturnPool(bullet, PoolType::PistolBullet, 0.f);
    EXPECT_TRUE(returned.empty());
    EXPECT_TRUE(bullet.ActiveSelf()) << "active and in place until the next frame";
    game.engine.Frame();
    ASSERT_EQ(returned.size(), 1u);
    EXPECT_EQ(returned[0].first, &bullet);
    EXPECT_EQ(returned[0].second, PoolType::PistolBullet);

    // The slot is read when the delay is over: an emptied hub makes the return a no-op, and a pool that
    // subscribed meanwhile (the next scene's) receives it.
    Ext::ReturnPool(bullet, PoolType::BigBomb, 0.2f);
    // Emptied while the return is waiting. That return is lost, not kept for a later subscriber,
    // which is why the final count below is 2 and not 3.
    ActionManager::ClearActionManagerData();
    game.engine.RunFor(0.5);
    EXPECT_EQ(game.TraceOf("hub").size(), 1u) << "nothing raised on an empty hub";

    Ext::ReturnPool(bullet, PoolType::BigBomb, 0.2f);
    ActionManager::ClearActionManagerData();
    ActionManager::ReturnItemToPool.Add(
        [&](GameObject* item, PoolType kind) { returned.emplace_back(item, kind); });
    game.engine.RunFor(0.5);
    ASSERT_EQ(returned.size(), 2u);
    EXPECT_EQ(returned[1].second, PoolType::BigBomb);
}

TEST(ArrayExtTest, PicksFindsAndRemoves) {
    test::GameFixture game;
    std::vector<int> items{4, 7, 4, 9};
    EXPECT_EQ(ArrayExt::Find(items, [](int v) { return v > 5; }), 7);
    // The default is 0 for int, so a miss cannot be told from a stored 0.
    EXPECT_EQ(ArrayExt::Find(items, [](int v) { return v > 50; }), 0) << "none found: the default value";

    std::set<int> picked;
    // The result is a pointer into the list, null when the list is empty. 200 draws make it
    // practically certain that each distinct value turns up.
    for (int i = 0; i < 200; ++i) picked.insert(*ArrayExt::RandomAt(items));
    EXPECT_EQ(picked, (std::set<int>{4, 7, 9}));
    std::vector<int> empty;
    EXPECT_EQ(ArrayExt::RandomAt(empty), nullptr);

    std::vector<int> list{4, 7, 4};
    // Returns the last value but removes by equality, so with duplicates an earlier element goes:
    // 4, 7, 4 becomes 7, 4.
    EXPECT_EQ(ArrayExt::RemoveLast(list), 4);
    EXPECT_EQ(list, (std::vector<int>{7, 4})) << "the first equal element goes, not the last";
    EXPECT_EQ(ArrayExt::RemoveFirst(list), 7);
    EXPECT_EQ(list, std::vector<int>{4});
    // Removing from an empty list gives the default value and does not fail.
    EXPECT_EQ(ArrayExt::RemoveFirst(empty), 0);
}

}  // namespace
}  // namespace ks
