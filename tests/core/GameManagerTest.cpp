// The game manager and the singletons: Instance finds or creates, the fight flag follows the events,
// and every level transition stores the level, empties the hub, completes tweens and reloads "Main".
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/ActionManager.h"
#include "core/GameManager.h"
#include "core/ObjectManager.h"
#include "core/Run.h"
#include "core/StringUtil.h"
#include "engine/services/PreferenceStore.h"
#include "engine/tween/Tween.h"
#include "levels/ZelmManagers.h"
#include "persistence/PrefManager.h"
#include "tests/support/GameFixture.h"

namespace ks {
namespace {

// A screen-like listener that subscribes in Start, as the game's screens do.
class FightListener : public Component {
public:
    // Each entry joins the event with the fight flag as it was during the handler, for example
    // "start executing".
    std::vector<std::string> seen;
    // The manager has to exist by the time this runs, or Instance creates one. Its own handlers
    // are already in place then, so these come after them.
    void Start() override {
        GameManager& gm = GameManager::Instance();
        gm.GameStart.Add(*this, [this] { Note("start"); });
        gm.GameWin.Add(*this, [this] { Note("win"); });
        gm.GameFail.Add(*this, [this] { Note("fail"); });
    }
    void Note(const char* what) {
        // The flag is read inside the event and not afterwards, since the tests are about its
        // value at the moment other handlers run.
        seen.push_back(std::string(what) + (GameManager::Instance().ExecuteGame() ? " executing" : " idle"));
    }
};

// The object's name has a space while a manager made by Instance is called "GameManager", so the
// tests can tell a found one from a created one.
constexpr const char* kMainScene = R"([
    {"name": "Game Manager", "components": [{"type": "GameManager"}]},
    {"name": "Managers", "components": [{"type": "ZelmManagers"}]}
])";

class GameManagerTest : public test::GameTest {
protected:
    Scene& LoadMain() {
        game.SetSceneText("Main", kMainScene);
        game.engine.LoadScene("Main");
        // LoadScene only asks for the load; this frame carries it out. References into the
        // previous scene must not be used after it.
        game.engine.Frame();
        return game.ActiveScene();
    }
};

TEST_F(GameManagerTest, InstanceCreatesAnObjectNamedAfterTheTypeOnceAndThenReturnsIt) {
    Scene& scene = game.NewScene();
    GameManager& created = GameManager::Instance();
    EXPECT_EQ(created.gameObject().Name(), "GameManager");
    // The second call has to return the stored instance; creating another would also raise the
    // count of objects with that name to 2.
    EXPECT_EQ(&GameManager::Instance(), &created);
    EXPECT_EQ(scene.FindAll("GameManager").size(), 1u);
    // No frame has run since the creation, so the manager's own subscription must already be
    // complete when Instance returns.
    EXPECT_EQ(created.GameStart.Count(), 1u) << "a created manager holds its own handlers";
}

TEST_F(GameManagerTest, InstanceFindsTheSceneComponentAndForgetsItWithTheScene) {
    Scene& first = LoadMain();
    GameManager* old = first.FindFirstObjectOfType<GameManager>();
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(&GameManager::Instance(), old);
    EXPECT_EQ(GameManager::Instance().gameObject().Name(), "Game Manager") << "found, not created";

    // This replaces the first scene, so old is no longer valid and is not compared with the new
    // manager.
    Scene& second = LoadMain();
    GameManager* fresh = second.FindFirstObjectOfType<GameManager>();
    ASSERT_NE(fresh, nullptr);
    // An instance remembered from the first scene would fail here: the lookup has to notice that
    // its object is gone and search again.
    EXPECT_EQ(&GameManager::Instance(), fresh);
    EXPECT_EQ(second.FindAll("GameManager").size(), 0u) << "the new scene's own manager is used";
}

TEST_F(GameManagerTest, ExecuteGameIsSetBeforeOtherStartHandlersAndClearedBeforeEndHandlers) {
    Scene& scene = LoadMain();
    // Added after the scene has started, so the screen's handlers stand behind the manager's own
    // in each event.
    FightListener& screen = scene.CreateGameObject("Screen").AddComponent<FightListener>();
    game.engine.Frame();  // Start subscribes
    GameManager& gm = GameManager::Instance();
    EXPECT_FALSE(gm.ExecuteGame());

    gm.GameStart.Raise();
    gm.GameWin.Raise();
    // A second win without a start between them is delivered again, and the flag simply stays
    // cleared.
    gm.GameWin.Raise();
    gm.GameStart.Raise();
    gm.GameFail.Raise();
    EXPECT_EQ(screen.seen, (std::vector<std::string>{"start executing", "win idle", "win idle",
                                                     "start executing", "fail idle"}));
    const auto events = game.TraceOf("game");
    // One line for each raise, the repeated win included, so index 4 is the fail.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_NE(events[0].find("\"event\": \"GameStart\""), std::string::npos);
    EXPECT_NE(events[1].find("\"event\": \"GameWin\""), std::string::npos);
    EXPECT_NE(events[4].find("\"event\": \"GameFail\""), std::string::npos);
}

TEST_F(GameManagerTest, TransitionsStoreTheLevelEmptyTheHubAndReloadMain) {
    struct Case {
        const char* name;
        // A pointer to a member function lets one loop run all three transitions through the same
        // checks.
        void (GameManager::*transition)();
        int storedAfter;
    };
    const Case cases[] = {
        {"NextLevel", &GameManager::NextLevel, 4},
        {"RestartLevel", &GameManager::RestartLevel, 3},
        {"PreviousLevel", &GameManager::PreviousLevel, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stored anew for each case, since the one before has changed it: from 3 the expected
        // results are 4, 3 and 2.
        PrefManager::SetLevel(3);
        LoadMain();
        // The counter keeps growing over the cases, so the checks compare with its value just
        // before the transition.
        const int loadsBefore = game.loads["Main"];
        int hubCalls = 0;
        ActionManager::StartLevel.Add([&] { ++hubCalls; });

        (GameManager::Instance().*c.transition)();

        EXPECT_EQ(PrefManager::GetLevel(), c.storedAfter);
        // Raised before the next frame, so the silence comes from the transition itself and not
        // from the later scene load.
        ActionManager::StartLevel.Raise();
        EXPECT_EQ(hubCalls, 0) << "the hub is empty right after the call, in the same frame";
        for (HubSlot* slot : HubRegistry::Slots()) EXPECT_TRUE(slot->IsEmpty()) << slot->Name();
        EXPECT_EQ(game.loads["Main"], loadsBefore) << "the load waits for the next frame";

        game.engine.Frame();
        EXPECT_EQ(game.loads["Main"], loadsBefore + 1);
        GameManager& fresh = GameManager::Instance();
        EXPECT_FALSE(fresh.ExecuteGame());
        // Exactly one handler in each event means that the new manager has subscribed itself once
        // and nothing was carried over from the old scene.
        EXPECT_EQ(fresh.GameStart.Count(), 1u);
        EXPECT_EQ(fresh.GameWin.Count(), 1u);
        EXPECT_EQ(fresh.GameFail.Count(), 1u);
    }
}

// The level number keeps growing for as long as the game is played; at the end of the int range it stays
// there instead of wrapping to a negative level.
TEST_F(GameManagerTest, TransitionsStopAtTheEndsOfTheLevelRange) {
    struct Case {
        const char* name;
        void (GameManager::*transition)();
        int stored;
        int storedAfter;
    };
    // The first row shows that the last step up is still taken, the second that it then stops.
    // Adding 1 to INT_MAX is undefined in C++, so the limit has to be tested before the addition.
    const Case cases[] = {
        {"NextLevel one below the top", &GameManager::NextLevel, INT_MAX - 1, INT_MAX},
        {"NextLevel at the top", &GameManager::NextLevel, INT_MAX, INT_MAX},
        {"PreviousLevel at the bottom", &GameManager::PreviousLevel, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefManager::SetLevel(c.stored);
        LoadMain();
        (GameManager::Instance().*c.transition)();
        EXPECT_EQ(PrefManager::GetLevel(), c.storedAfter);
        // Carries out the reload this case asked for, so that it is not still waiting when the
        // next case begins.
        game.engine.Frame();
    }
}

// The transitions keep the level through the preference store itself (core sits below persistence/), so
// an unset level must count from the same first level as the preference facade.
TEST_F(GameManagerTest, TransitionsFromAnUnsetLevelCountFromTheFirstLevel) {
    struct Case {
        const char* name;
        void (GameManager::*transition)();
        int storedAfter;
    };
    // Both results place the first level at 1: one up is 2 and one down is 0, which also shows
    // that going back is not held at the first level.
    const Case cases[] = {
        {"NextLevel", &GameManager::NextLevel, 2},
        {"PreviousLevel", &GameManager::PreviousLevel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PreferenceStore::Current().DeleteKey(StringUtil::PREF_LEVEL);
        LoadMain();
        // Cleared after the load, so that preference lines from the scene's start are not counted
        // as the transition's.
        game.trace.lines.clear();
        (GameManager::Instance().*c.transition)();
        EXPECT_EQ(PrefManager::GetLevel(), c.storedAfter);
        const auto prefs = game.TraceOf("prefs");
        // The level was read back before this trace was taken, so the count also shows that the
        // read adds no line of its own.
        ASSERT_EQ(prefs.size(), 1u);
        EXPECT_NE(prefs[0].find("\"LevelIndex\""), std::string::npos) << prefs[0];
    }
}

TEST_F(GameManagerTest, RestartCompletesRunningTweensWithTheirOwnCallbacksOnly) {
    Scene& scene = LoadMain();
    Transform& box = scene.CreateGameObject("Box").transform();
    bool moved = false;
    bool sequenceStep = false;
    bool sequenceDone = false;
    // Lasts two seconds, far longer than the single frame below, so it is still under way when the
    // restart comes.
    Tween::Move(box, Vector3(0.f, 0.f, 10.f), 2.f).OnComplete([&] { moved = true; });
    Tween::Sequence().AppendInterval(1.f).AppendCallback([&] { sequenceStep = true; }).OnComplete([&] {
        sequenceDone = true;
    });
    game.engine.Frame();

    GameManager::Instance().RestartLevel();
    // No frame has run since the restart, so the completion happened inside the call. The box is
    // still valid because the scene is only replaced in the next frame.
    EXPECT_TRUE(ApproxEqual(box.Position(), Vector3(0.f, 0.f, 10.f))) << "jumped to its end at once";
    EXPECT_TRUE(moved);
    EXPECT_TRUE(sequenceDone);
    EXPECT_FALSE(sequenceStep) << "the steps inside a sequence stay silent";
}

TEST_F(GameManagerTest, ADelayedCallPendingAtTheReloadNeverRuns) {
    LoadMain();
    bool ran = false;
    // The delay of 0.5 seconds is shorter than the full second run below, so the call would have
    // fired if it had survived the reload.
    const RunHandle pending = Run::After(0.5f, [&] { ran = true; });
    EXPECT_TRUE(Run::IsPending(pending));
    GameManager::Instance().NextLevel();
    game.engine.RunFor(1.0);
    EXPECT_FALSE(ran);
    EXPECT_FALSE(Run::IsPending(pending));
    Run::Stop(pending);  // a stale handle is harmless, and cannot reach the new scene's routines
}

TEST_F(GameManagerTest, ObjectManagerHandsOutTheCameraSetInTheScene) {
    // The camera is given as a path from the root object to its child, so renaming either object
    // means changing the reference as well.
    game.BuildScene(R"([
        {"name": "Object Manager", "components": [{"type": "ObjectManager", "orthoCamera": {"ref": "Object Manager/Ortho"}}],
         "children": [{"name": "Ortho", "components": [{"type": "Camera", "orthographic": true}]}]}
    ])");
    Camera* camera = ObjectManager::Instance().OrthoCamera();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    // Besides being orthographic, the camera must be the child named in the reference and not one
    // found by type.
    EXPECT_EQ(camera->gameObject().Name(), "Ortho");
}

}  // namespace
}  // namespace ks
