// The object pool: start-up objects, hand-out and growth, group objects, returns (direct and delayed),
// duplicate entries, the random idle pick, and the errors for kinds it cannot serve.
#include <set>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/Interfaces.h"
#include "core/SceneObjectExtension.h"
#include "pools/PoolManager.h"
#include "tests/pools/GameSceneTest.h"

namespace ks::test {
namespace {

// Counts the pool's ObjectCreated calls on its object.
class PooledProbe : public Component, public IPooledObject {
public:
    // Nothing resets the count, so it is a total over the object's life. A start-up object that
    // has been handed out once reads 2.
    int created = 0;
    void ObjectCreated() override { ++created; }
    // Empty because the tests judge a return by the pool's lists and by the object's own state,
    // not through the probe.
    void ReturnPool() override {}
};

// The order of the entries fixes the indices used by the tests: in onPools and actives, 0 is
// PistolBullet, 1 is GhostText and 2 is BigBomb. Changing the order or the start counts breaks
// tests that index or count them. The pool stands at x = 5 and the holder at y = 2, so a position
// set in local space instead of world space gives a visibly different result.
constexpr const char* kPoolScene = R"([
  {"name": "Managers", "components": [{"type": "ZelmManagers"}]},
  {"name": "Pool", "position": [5, 0, 0], "components": [{"type": "PoolManager", "pooledObjects": [
    {"poolType": "PistolBullet", "startingCreateCount": 2, "prefabs": [{"asset": "templates/test/Bullet"}]},
    {"poolType": "GhostText", "startingCreateCount": 1, "prefabs": [{"asset": "templates/test/Text"}]},
    {"poolType": "BigBomb", "startingCreateCount": 1, "prefabs": [{"asset": "templates/test/Bomb"}]}
  ]}]},
  {"name": "Holder", "position": [0, 2, 0]}
])";

// Each test boots its own scene text, drives the pool through the two ActionManager hooks, and
// then reads the public onPools (idle) and actives (handed out) lists to check the bookkeeping.
class PoolTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        // The templates name this component by string, so it is registered before a test boots a
        // scene that creates objects from them.
        TypeRegistry::Instance().Component<PooledProbe>("PooledProbe");
        // Templates stand away from the origin, so that placing the objects is seen.
        assets.Write("templates/test/Bullet.template.json",
                     R"({"name": "Bullet", "position": [1, 1, 1], "components": [{"type": "PooledProbe"}]})");
        // Shell carries the same probe as Bullet but another name, so an object's name tells which
        // template it came from.
        assets.Write("templates/test/Shell.template.json",
                     R"({"name": "Shell", "components": [{"type": "PooledProbe"}]})");
        // Text and Bomb have no probe, so Created must not be called on objects made from them.
        assets.Write("templates/test/Text.template.json", R"({"name": "Text", "position": [0, 3, 0]})");
        assets.Write("templates/test/Bomb.template.json", R"({"name": "Bomb"})");
        // A template file that exists but does not load.
        assets.Write("templates/test/Broken.template.json", R"({"name": 5})");
    }

    // Looked up by name at each call, so a test that boots its scene itself gets that scene's
    // pool. Every scene that uses this names its pool object "Pool".
    PoolManager& Pool() { return Get<PoolManager>("Pool"); }
    // Goes through the hook and not through a PoolManager method, so it also depends on the pool
    // having subscribed at start-up. A null parent asks for the kind's shared group object, and a
    // null result means the pool could not serve the request.
    static GameObject* Request(PoolType type, const Vector3& position, Transform* parent) {
        return ActionManager::GetItemFromPool.Call(type, position, parent);
    }
    // Raising the hook gives no result, so the outcome has to be read from the object and the
    // lists afterwards.
    static void Return(GameObject* object, PoolType type) {
        ActionManager::ReturnItemToPool.Raise(object, type);
    }
    // The object must carry a PooledProbe, since the lookup result is dereferenced unchecked.
    // Bullet and Shell objects qualify.
    static int Created(const GameObject& object) { return object.GetComponent<PooledProbe>()->created; }
    // Compares by identity, not by name, because all clones of a template share one name. It stops
    // at the first match and so does not notice duplicates; tests that care about those compare
    // the list size.
    static bool Listed(const OnPools& records, const GameObject* object) {
        for (const Ref<GameObject>& ref : records.list)
            if (ref.Get() == object) return true;
        return false;
    }
    // Active objects of this name in the scene.
    int ActiveNamed(std::string_view name) const {
        int count = 0;
        // FindAll also returns inactive objects, so each hit is filtered. ActiveInHierarchy also
        // leaves out an object that is active itself but sits below an inactive one.
        for (GameObject* object : engine.ActiveScene()->FindAll(name))
            count += object->ActiveInHierarchy() ? 1 : 0;
        return count;
    }
};

TEST_F(PoolTest, StartUpObjectsWaitInactiveAtTheOriginUnderThePool) {
    Boot(kPoolScene);
    PoolManager& pool = Pool();

    // Two bullets, one text and one bomb make four children.
    ASSERT_EQ(pool.transform().ChildCount(), 4);
    for (Transform* child : pool.transform().Children()) {
        SCOPED_TRACE(child->Name());
        EXPECT_FALSE(child->gameObject().ActiveSelf());
        // Position is in world space. With the pool at (5, 0, 0), a bullet left at its template's
        // pose would read (1, 1, 1), or (6, 1, 1) if that pose were taken as local, so zero shows
        // that the pool placed it.
        EXPECT_EQ(child->Position(), Vector3::Zero());
    }
    ASSERT_EQ(pool.onPools.size(), 3u);
    EXPECT_EQ(pool.onPools[0].poolType, PoolType::PistolBullet);
    EXPECT_EQ(pool.onPools[0].list.size(), 2u);
    EXPECT_EQ(pool.onPools[1].list.size(), 1u);
    // Creation counts as one ObjectCreated call even though the object stays inactive; the
    // hand-out test builds on this 1.
    for (const Ref<GameObject>& bullet : pool.onPools[0].list) EXPECT_EQ(Created(*bullet.Get()), 1);
    // One active record per kind, all empty: the count is of kinds, not of objects.
    EXPECT_EQ(pool.ActivesCount(), 3);
    for (const OnPools& records : pool.actives) EXPECT_TRUE(records.list.empty());
    // Both hooks have a listener once the scene has started, which Request and Return rely on.
    EXPECT_FALSE(ActionManager::GetItemFromPool.IsEmpty());
    EXPECT_FALSE(ActionManager::ReturnItemToPool.IsEmpty());
}

TEST_F(PoolTest, HandOutTakesIdleObjectsThenGrowsByOneAndReusesWhatComesBack) {
    Boot(kPoolScene);
    PoolManager& pool = Pool();
    Transform& holder = Named("Holder").transform();
    // A copy, not a reference: objects leave the idle list when they are handed out, and the
    // start-up pair is still needed for the comparison below.
    const std::vector<Ref<GameObject>> startUp = pool.onPools[0].list;
    const Vector3 point(1, 2, 3);

    GameObject* first = Request(PoolType::PistolBullet, point, &holder);
    GameObject* second = Request(PoolType::PistolBullet, point, &holder);
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    for (GameObject* object : {first, second}) {
        // The pick is random, so either start-up object may come first; the inequality above rules
        // out the same one coming twice.
        EXPECT_TRUE(object == startUp[0].Get() || object == startUp[1].Get());
        EXPECT_TRUE(object->ActiveSelf());
        EXPECT_EQ(object->transform().Parent(), &holder);
        // The holder is at (0, 2, 0), so a request position applied as a local one would read (1,
        // 4, 3) here.
        EXPECT_EQ(object->transform().Position(), point);
        EXPECT_EQ(Created(*object), 2);  // once at start-up, once at hand-out
    }

    // Dry: one new object from the template, under the parent asked for, active.
    GameObject* grown = Request(PoolType::PistolBullet, point, &holder);
    ASSERT_NE(grown, nullptr);
    EXPECT_NE(grown, first);
    EXPECT_NE(grown, second);
    EXPECT_EQ(grown->Name(), "Bullet(Clone)");
    EXPECT_TRUE(grown->ActiveInHierarchy());
    EXPECT_EQ(grown->transform().Parent(), &holder);
    EXPECT_EQ(grown->transform().Position(), point);
    // Growth makes one call in all, not one for creating the object and another for handing it
    // out.
    EXPECT_EQ(Created(*grown), 1);
    // Two start-up objects plus the grown one: a grown object is recorded as active like the
    // others.
    EXPECT_EQ(pool.actives[0].list.size(), 3u);

    Return(grown, PoolType::PistolBullet);
    EXPECT_FALSE(grown->ActiveSelf());
    EXPECT_EQ(grown->transform().Parent(), &pool.transform());
    // Under the holder the object's local position is (1, 0, 3). Carrying that over to the pool at
    // (5, 0, 0) would put it at (6, 0, 3), so the return has to recompute the local pose.
    EXPECT_EQ(grown->transform().Position(), point);  // world pose kept
    EXPECT_TRUE(Listed(pool.onPools[0], grown));
    EXPECT_FALSE(Listed(pool.actives[0], grown));
    EXPECT_EQ(pool.actives[0].list.size(), 2u);

    // The returned object is the only idle one, so it comes out next.
    EXPECT_EQ(Request(PoolType::PistolBullet, Vector3(0, 0, 9), &holder), grown);
    EXPECT_TRUE(grown->ActiveSelf());
    // The position kept from the last use is overwritten, so a reused object does not show up
    // where it was returned.
    EXPECT_EQ(grown->transform().Position(), Vector3(0, 0, 9));
}

TEST_F(PoolTest, RequestsWithoutParentShareOneGroupObjectPerKind) {
    struct Case {
        const char* name;
        const char* extraRoots;  // appended to the pool scene's roots
        int groupsInScene;       // objects named "GhostText Parent" afterwards, active or not
        // Null when the pool has to make the group itself; the group must then stand at the scene
        // root.
        const char* expectedPath;
    };
    const Case cases[] = {
        {"made at the scene root on first use", "", 1, "GhostText Parent"},
        {"an authored active root object is used", R"(, {"name": "GhostText Parent"})", 1,
         "GhostText Parent"},
        {"an authored active object below another is used",
         R"(, {"name": "Texts", "children": [{"name": "GhostText Parent"}]})", 1, "Texts/GhostText Parent"},
        {"an authored inactive object is passed over", R"(, {"name": "GhostText Parent", "active": false})",
         2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = kPoolScene;
        // The last ']' closes the array of roots, so the text inserted before it adds roots at the
        // end. Each extra text begins with a comma because it follows an existing element.
        json.insert(json.rfind(']'), c.extraRoots);
        Boot(json);

        // GhostText starts with one object, so the first request takes the idle one and the second
        // has to grow the pool. Both routes must end at the same group.
        GameObject* a = Request(PoolType::GhostText, Vector3(0, 1.5f, 0), nullptr);
        GameObject* b = Request(PoolType::GhostText, Vector3(2, 1.5f, 0), nullptr);
        ASSERT_TRUE(a && b);
        Transform* group = a->transform().Parent();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(b->transform().Parent(), group);
        EXPECT_EQ(group->Name(), "GhostText Parent");
        EXPECT_TRUE(group->gameObject().ActiveInHierarchy());
        if (c.expectedPath)
            EXPECT_EQ(group, &Named(c.expectedPath).transform());
        else
            EXPECT_EQ(group->Parent(), nullptr);
        // For the inactive case the count is 2: the authored object that was passed over and the
        // new one made beside it.
        EXPECT_EQ(static_cast<int>(scene->FindAll("GhostText Parent").size()), c.groupsInScene);
        EXPECT_EQ(b->transform().Position(), Vector3(2, 1.5f, 0));

        // Another kind gets its own group.
        GameObject* bomb = Request(PoolType::BigBomb, Vector3::Zero(), nullptr);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(bomb->transform().Parent()->Name(), "BigBomb Parent");
    }
}

TEST_F(PoolTest, AGroupObjectThatStopsBeingActiveIsReplaced) {
    Boot(kPoolScene);
    GameObject* a = Request(PoolType::GhostText, Vector3::Zero(), nullptr);
    ASSERT_NE(a, nullptr);
    // Kept as a reference because the replacement has the same name, so only identity can tell the
    // two apart.
    GameObject& firstGroup = a->transform().Parent()->gameObject();
    firstGroup.SetActive(false);

    // The group used for the first request still exists, so the pool has to check that it is
    // active and not merely that it is there.
    GameObject* b = Request(PoolType::GhostText, Vector3::Zero(), nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(&b->transform().Parent()->gameObject(), &firstGroup);
    EXPECT_EQ(ActiveNamed("GhostText Parent"), 1);
}

TEST_F(PoolTest, TestPoolRequestsOneObjectAtThePoolsPositionWithoutParent) {
    Boot(kPoolScene);
    PoolManager& pool = Pool();
    pool.TestPool(PoolType::BigBomb);
    // TestPool is called for its effect alone, so the object is found through the active record of
    // BigBomb, which is index 2. The size is asserted first because the next line indexes the
    // list.
    ASSERT_EQ(pool.actives[2].list.size(), 1u);
    GameObject* bomb = pool.actives[2].list[0].Get();
    // Idle objects wait at the origin, so x = 5 shows that the pool's own position was passed on.
    EXPECT_EQ(bomb->transform().Position(), Vector3(5, 0, 0));
    EXPECT_EQ(bomb->transform().Parent()->Name(), "BigBomb Parent");
}

TEST_F(PoolTest, DelayedReturnLeavesTheObjectActiveAndInPlaceUntilItsTime) {
    Boot(kPoolScene);
    engine.Frame();
    PoolManager& pool = Pool();
    GameObject* bomb = Request(PoolType::BigBomb, Vector3(0, 0, 4), nullptr);
    ASSERT_NE(bomb, nullptr);
    Transform* group = bomb->transform().Parent();

    SceneObjectExtension::ReturnPool(*bomb, PoolType::BigBomb, 0.2f);
    // Stops one frame short of the delay. The checks that follow show that the call has not yet
    // deactivated, moved or unlisted anything: all of that waits for the due time.
    engine.RunFrames(Frames(0.2) - 1);
    EXPECT_TRUE(bomb->ActiveSelf());
    EXPECT_EQ(bomb->transform().Parent(), group);
    EXPECT_EQ(bomb->transform().Position(), Vector3(0, 0, 4));
    EXPECT_TRUE(Listed(pool.actives[2], bomb));

    // Ends two frames past the computed count, so the test does not depend on the exact frame in
    // which the timer fires.
    engine.RunFrames(3);
    EXPECT_FALSE(bomb->ActiveSelf());
    EXPECT_EQ(bomb->transform().Parent(), &pool.transform());
    EXPECT_TRUE(Listed(pool.onPools[2], bomb));
    EXPECT_FALSE(Listed(pool.actives[2], bomb));
}

TEST_F(PoolTest, TheFirstOfTwoEntriesOfAKindServesEveryLookup) {
    Boot(R"([
      {"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
        {"poolType": "PistolBullet", "startingCreateCount": 1, "prefabs": [{"asset": "templates/test/Bullet"}]},
        {"poolType": "PistolBullet", "startingCreateCount": 2, "prefabs": [{"asset": "templates/test/Shell"}]}
      ]}]}
    ])");
    PoolManager& pool = Pool();
    ASSERT_EQ(pool.onPools.size(), 2u);
    // One Bullet and two Shells: the second entry's objects are filed under the first record of
    // the kind, and the second record stays empty.
    EXPECT_EQ(pool.onPools[0].list.size(), 3u);  // the second entry's start-up objects too
    EXPECT_TRUE(pool.onPools[1].list.empty());

    // A multiset, because clones share names and a plain set would lose the counts.
    std::multiset<std::string> names;
    // The first three requests empty the idle list and the last two force growth. That gives 1 + 2
    // Bullets and 2 Shells, in whatever order the random pick yields them.
    for (int i = 0; i < 5; ++i) {
        GameObject* object = Request(PoolType::PistolBullet, Vector3::Zero(), nullptr);
        ASSERT_NE(object, nullptr);
        names.insert(object->Name());
    }
    // Three start-up objects (one Bullet, two Shells), then growth from the first entry's template only.
    EXPECT_EQ(names.count("Bullet(Clone)"), 3u);
    EXPECT_EQ(names.count("Shell(Clone)"), 2u);
    EXPECT_EQ(pool.actives[0].list.size(), 5u);
    EXPECT_TRUE(pool.actives[1].list.empty());
}

TEST_F(PoolTest, AnyIdleObjectMayBeHandedOut) {
    Boot(R"([{"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
        {"poolType": "PistolBullet", "startingCreateCount": 3, "prefabs": [{"asset": "templates/test/Bullet"}]}]}]}])");
    // Neither the oldest nor the newest by rule: over many rounds every idle object comes out.
    std::set<GameObject*> seen;
    // One object is out at a time, so three are idle at every pick. If the picks are even, the
    // chance that some object is missed in 40 rounds is about 3 * (2/3)^40, or roughly 3 in 10
    // million.
    for (int round = 0; round < 40; ++round) {
        GameObject* object = Request(PoolType::PistolBullet, Vector3::Zero(), nullptr);
        ASSERT_NE(object, nullptr);
        seen.insert(object);
        // Without this return the idle list would be empty after three rounds, and later requests
        // would create new objects.
        Return(object, PoolType::PistolBullet);
    }
    // Exactly three: a larger number would mean that the pool had grown although idle objects were
    // there.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(Pool().onPools[0].list.size(), 3u);
}

TEST_F(PoolTest, AnObjectReturnedTwiceIsListedOnce) {
    Boot(kPoolScene);
    GameObject* bullet = Request(PoolType::PistolBullet, Vector3::Zero(), nullptr);
    Return(bullet, PoolType::PistolBullet);
    Return(bullet, PoolType::PistolBullet);
    // One bullet that was never requested plus the returned one. A second listing would make this
    // 3 and could let two requests receive the same object.
    EXPECT_EQ(Pool().onPools[0].list.size(), 2u);
}

TEST_F(PoolTest, DestroyedIdleObjectsDropOutOfTheIdleList) {
    Boot(kPoolScene);
    PoolManager& pool = Pool();
    GameObject* doomed = pool.onPools[0].list[0].Get();
    GameObject* survivor = pool.onPools[0].list[1].Get();
    // The test does not touch the idle list, so the pool itself has to notice that one of its
    // references no longer leads to an object.
    Destroy(*doomed);
    engine.Frame();

    // With one live and one destroyed entry, the random pick must still end at the live one and
    // not return null.
    EXPECT_EQ(Request(PoolType::PistolBullet, Vector3::Zero(), nullptr), survivor);
    // No live idle object is left, so this request has to grow the pool. A leftover entry must not
    // count as stock.
    GameObject* grown = Request(PoolType::PistolBullet, Vector3::Zero(), nullptr);
    ASSERT_NE(grown, nullptr);
    EXPECT_TRUE(grown->ActiveInHierarchy());
    // The dead reference has been removed, not just skipped.
    EXPECT_TRUE(pool.onPools[0].list.empty());
}

TEST_F(PoolTest, KindsThePoolCannotServeAreErrorsNamingTheKind) {
    // Start counts are 0, so nothing is created at start-up and the lists are already dry when the
    // first request comes.
    Boot(R"([{"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
        {"poolType": "MergableOutfit", "startingCreateCount": 0, "prefabs": []},
        {"poolType": "BigBomb", "startingCreateCount": 0, "prefabs": [{"asset": "templates/test/Broken"}]}]}]}])");
    struct Case {
        const char* name;
        PoolType kind;
        const char* errorText;
    };
    const Case cases[] = {
        {"no entry", PoolType::MergableWeapon, "no pool entry for kind MergableWeapon"},
        {"dry without templates", PoolType::MergableOutfit, "kind MergableOutfit has no template"},
        {"dry with a template that does not load", PoolType::BigBomb,
         "\"templates/test/Broken\" of kind BigBomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an error from an earlier case cannot satisfy the check below.
        log.Clear();
        EXPECT_EQ(Request(c.kind, Vector3::Zero(), nullptr), nullptr);
        EXPECT_TRUE(LoggedError(c.errorText));
    }
    // A kind without an entry does not leave a group object behind.
    EXPECT_EQ(scene->Find("MergableWeapon Parent"), nullptr);

    // Nor can such a kind be returned: the object is left as it is.
    GameObject& stray = scene->CreateGameObject("Stray");
    log.Clear();
    // This scene has no GhostText entry, so the pool has no list to put the object in.
    Return(&stray, PoolType::GhostText);
    EXPECT_TRUE(LoggedError("no pool entry for kind GhostText"));
    // The kind must be looked up before the object is changed; otherwise the stray would end up
    // inactive, or under the pool, without being listed anywhere.
    EXPECT_TRUE(stray.ActiveSelf());
    EXPECT_EQ(stray.transform().Parent(), nullptr);
}

TEST_F(PoolTest, StartUpWithoutTemplatesIsAnErrorAndCreatesNothing) {
    Boot(R"([{"name": "Pool", "components": [{"type": "PoolManager", "pooledObjects": [
        {"poolType": "GhostText", "startingCreateCount": 3, "prefabs": []}]}]}])");
    EXPECT_EQ(Pool().transform().ChildCount(), 0);
    EXPECT_EQ(ErrorCount(), 1);  // once for the entry, not once per object
    EXPECT_TRUE(LoggedError("kind GhostText has no template"));
}

}  // namespace
}  // namespace ks::test

namespace ks::test {
namespace {

// A start count the game cannot create is refused when the pool list loads, not when the machine runs out
// of memory creating it; the same holds for the particle pool.
TEST_F(PoolTest, StartCountsOutsideTheirRangeAreRefusedByTheLoader) {
    struct Case {
        const char* name;
        const char* component;
        const char* list;
        const char* count;
        const char* expected;  // "" when the file loads
    };
    // The cases sit on both sides of the limits: -5 is below 0, 10000 is the last accepted value
    // and 10001 is the first one refused.
    const Case cases[] = {
        {"2^31 - 1 bullets", "PoolManager", "pooledObjects", "2147483647",
         "expected an integer from 0 to 10000, got 2147483647"},
        {"a negative count", "PoolManager", "pooledObjects", "-5",
         "expected an integer from 0 to 10000, got -5"},
        {"the most the game allows", "PoolManager", "pooledObjects", "10000", ""},
        {"particles", "ParticleManager", "pooledParticles", "10001",
         "expected an integer from 0 to 10000, got 10001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a template with one component and one list entry, such as {"name": "Pool",
        // "components": [{"type": "PoolManager", "pooledObjects": [{"startingCreateCount":
        // -5}]}]}. The count is spliced in without quotes, so the loader sees a number and not a
        // string.
        const std::string text = std::string(R"({"name": "Pool", "components": [{"type": ")") + c.component +
                                 R"(", ")" + c.list + R"(": [{"startingCreateCount": )" + c.count + "}]}]}";
        AssetError error;
        // Only the text is loaded and no scene is booted, so the accepted case of 10000 does not
        // create that many objects.
        const bool loaded =
            AssetDatabase::LoadTemplateFromText(text, "templates/test/Pool", &error) != nullptr;
        EXPECT_EQ(loaded, std::string(c.expected).empty()) << error.Message();
        if (!loaded) {
            // The error must point at the exact field, for example
            // components[0].pooledObjects[0].startingCreateCount.
            EXPECT_EQ(error.jsonPath, std::string("components[0].") + c.list + "[0].startingCreateCount");
            EXPECT_EQ(error.expected, c.expected);
        }
    }
}

}  // namespace
}  // namespace ks::test
