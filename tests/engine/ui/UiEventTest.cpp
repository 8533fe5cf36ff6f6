// Widget events: run-time listeners with and without owners, authored calls through UiActions, and
// listeners that change the list while it runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiEvent.h"

namespace ks {
namespace {

// Serves both as an owner that can be destroyed and as the target of authored calls; the counter
// shows how often a call arrived.
class Switch : public Component {
public:
    int toggles = 0;
    void Toggle() { ++toggles; }
};

class UiEventTest : public testing::Test {
protected:
    void SetUp() override { scene = &engine.CreateEmptyScene("Test"); }
    Engine engine;
    // Points to the scene the engine made in SetUp. Each test gets its own engine and scene.
    Scene* scene = nullptr;
};

TEST_F(UiEventTest, ListenersRunInOrderAndOwnedOnesStopWithTheirOwner) {
    GameObject& panel = scene->CreateGameObject("Panel");
    Component& owner = panel.AddComponent<Switch>();
    std::vector<std::string> calls;
    UiEvent event;
    event.AddListener([&] { calls.push_back("free"); });
    event.AddListener(owner, [&] { calls.push_back("owned"); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"free", "owned"}));

    // Destroys only the component and leaves its panel, so the listener's life hangs on the owner
    // component, not on the game object.
    DestroyImmediate(owner);
    calls.clear();
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"free"}));
}

TEST_F(UiEventTest, ListenersMayChangeTheListWhileItRuns) {
    UiEvent event;
    int later = 0;
    int second = 0;
    // Each run adds one more counting listener. The first run adds one that does not run yet; the
    // second runs that one and adds another, so the count is 1 and not 2.
    event.AddListener([&] { event.AddListener([&] { ++later; }); });
    event.Invoke();
    EXPECT_EQ(later, 0) << "a listener added during a run waits for the next one";
    event.Invoke();
    EXPECT_EQ(later, 1);

    UiEvent clearing;
    // The listener empties the list it is being called from, so the event must not depend on that
    // list staying unchanged during a run.
    clearing.AddListener([&] { clearing.RemoveAllListeners(); });
    clearing.AddListener([&] { ++second; });
    clearing.Invoke();
    EXPECT_EQ(second, 1) << "the run finishes on the listeners it started with";
    EXPECT_EQ(clearing.ListenerCount(), 0);
    clearing.Invoke();
    EXPECT_EQ(second, 1) << "removed listeners do not run again";
}

TEST_F(UiEventTest, ListenersOfDestroyedOwnersAreDropped) {
    Component& owner = scene->CreateGameObject("Panel").AddComponent<Switch>();
    // The listener's capture holds a share of this token, so the weak pointer expires only when
    // the listener itself is destroyed.
    auto token = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = token;
    UiEvent event;
    event.AddListener(owner, [token] {});
    // Gives up the test's own share, which leaves the one in the listener as the last.
    token.reset();
    EXPECT_EQ(event.ListenerCount(), 1);
    DestroyImmediate(owner);
    // The count leaves out listeners with a dead owner even before the next Invoke.
    EXPECT_EQ(event.ListenerCount(), 0);
    event.Invoke();
    EXPECT_TRUE(watch.expired()) << "the listener was dropped, not only skipped";
}

TEST_F(UiEventTest, CopiesKeepAuthoredCallsButNotRunTimeListeners) {
    UiEvent original;
    // An empty target is enough, because this call is only counted and never invoked.
    original.calls.push_back(PersistentCall{{}, "Switch", "Toggle"});
    original.AddListener([] {});
    const UiEvent copy = original;
    EXPECT_EQ(copy.calls.size(), 1u);
    EXPECT_EQ(copy.ListenerCount(), 0);
}

TEST_F(UiEventTest, AuthoredCallsRunRegisteredOperationsAndReportWhatIsMissing) {
    // Ties the pair of names to a member function. Authored calls hold only these strings, so both
    // must match exactly for the call to be found.
    UiActions::Register<Switch>("Switch", "Toggle", &Switch::Toggle);
    GameObject& button = scene->CreateGameObject("Sound Button");
    GameObject& target = scene->CreateGameObject("Settings");
    Switch& sw = target.AddComponent<Switch>();
    GameObject& bare = scene->CreateGameObject("Bare");

    struct Case {
        const char* name;
        PersistentCall call;
        int toggles;
        // Null means the call must succeed without a single log line.
        const char* warning;
    };
    const Case cases[] = {
        {"registered", {&target, "Switch", "Toggle"}, 1, nullptr},
        {"unknown operation",
         {&target, "Switch", "Flip"},
         0,
         "UI event of 'Sound Button': no operation 'Switch.Flip' is registered"},
        {"no target",
         {{}, "Switch", "Toggle"},
         0,
         "UI event of 'Sound Button': the target of 'Switch.Toggle' is missing"},
        {"target without the component",
         {&bare, "Switch", "Toggle"},
         0,
         "UI event of 'Sound Button': 'Bare' has no Switch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases share one target component, so its counter has to start again from 0 each
        // time.
        sw.toggles = 0;
        // A new capture for each case, made before Invoke, keeps the warning of one case from
        // satisfying the next.
        LogCapture log;
        UiEvent event;
        event.calls.push_back(c.call);
        // The object passed here is the one the warnings name as the event's owner, 'Sound
        // Button'; it is not the target of the call.
        event.Invoke(&button);
        EXPECT_EQ(sw.toggles, c.toggles);
        if (c.warning)
            EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        else
            EXPECT_TRUE(log.Lines().empty());
    }
}

}  // namespace
}  // namespace ks
