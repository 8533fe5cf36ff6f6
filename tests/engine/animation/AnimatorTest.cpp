// Animator playback on the headless clock (60 fps): cross-fades, clip events, layers, enabling and poses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/log/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Time.h"

namespace ks {
namespace {

// Drives an Animator frame by frame and checks which state plays, how far it has got, which clip
// events fire and what is logged. The helpers build a controller with a base layer and a reload
// layer, and a listener component records each event it hears. The fixture puts animator and
// listener on one character; a test registers its events, starts a state by name hash and advances
// the clock. Event times are in seconds of the clip, while normalized times and cross-fade
// durations are fractions of a state's length.
AnimatorState MakeState(std::string name, float length, bool loop,
                        std::vector<AnimationEventDef> events = {}) {
    AnimatorState s;
    s.name = std::move(name);
    s.length = length;
    s.loop = loop;
    s.events = std::move(events);
    return s;
}

// A character-like controller: a base layer and the reload layer.
std::shared_ptr<AnimatorController> CharacterController() {
    // Returns a new controller on each call, so a test may add states to its copy without
    // affecting another.
    auto c = std::make_shared<AnimatorController>();
    AnimatorLayer base;
    base.name = "Base Layer";
    base.defaultState = "RifleIdle";
    base.states.push_back(MakeState("RifleIdle", 2.f, true));
    // The event is at 0.72 s, nine tenths of the way through the clip.
    base.states.push_back(MakeState("RifleRun", 0.8f, true, {{0.9f * 0.8f, "Step", 1.f}}));
    base.states.push_back(MakeState("Clip", 1.f, true, {{0.9f, "Tick", 0.f}}));
    base.states.push_back(MakeState("OneShot", 1.f, false, {{0.9f, "Tick", 0.f}}));
    // Events exactly at 0 and at the length, where one pass meets the next and an event could
    // easily be lost or fired twice.
    base.states.push_back(MakeState("Edges", 1.f, true, {{0.f, "Start", 0.f}, {1.f, "End", 0.f}}));
    AnimatorLayer reload;
    reload.name = "Reloading";
    // With weight 0 and no default state this layer stays idle until a test plays one of its
    // states.
    reload.defaultWeight = 0.f;
    reload.states.push_back(MakeState("PistolReloading", 1.5f, false, {{1.5f, "ReloadingComplate", 0.f}}));
    reload.states.push_back(MakeState("RifleReloading", 2.5f, false, {{2.5f, "ReloadingComplate", 0.f}}));
    c->layers = {base, reload};
    return c;
}

// Counts the clip events it hears, with the game time of each.
class EventCounter : public Component {
public:
    std::vector<std::string> names;
    std::vector<float> times;
    std::vector<float> values;
    // Registers with this component as the owner. The operation keeps a raw pointer to it, so it
    // must not run after the component is destroyed; the animator drops operations of dead owners.
    // The name is copied because the caller's string may be a temporary.
    void Listen(Animator& animator, const std::string& name) {
        animator.RegisterEvent(name, *this, [this, name](float value) {
            names.push_back(name);
            times.push_back(Time::GameTime());
            values.push_back(value);
        });
    }
    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& s : names) n += s == name ? 1 : 0;
        return n;
    }
};

// Gives each test a fresh engine and a character already playing RifleIdle, the base layer's
// default state.
class AnimatorTest : public testing::Test {
protected:
    void SetUp() override {
        Scene& scene = engine.CreateEmptyScene("Test");
        character = &scene.CreateGameObject("Character");
        animator = &character->AddComponent<Animator>();
        animator->SetController(CharacterController(), "test controller");
        counter = &character->AddComponent<EventCounter>();
    }
    static int Hash(const char* name) { return Animator::StringToHash(name); }

    Engine engine;
    GameObject* character = nullptr;
    Animator* animator = nullptr;
    EventCounter* counter = nullptr;
};

TEST_F(AnimatorTest, StateFoundByHashIsTheOneNamed) {
    struct Case {
        const char* name;
        int layer;
        float length;
    };
    const Case cases[] = {
        {"RifleRun", 0, 0.8f}, {"OneShot", 0, 1.f}, {"RifleIdle", 0, 2.f}, {"RifleReloading", 1, 2.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        animator->CrossFade(Hash(c.name), 0.f);  // layer -1: the layer that holds it
        const AnimatorStateInfo info = animator->GetCurrentStateInfo(c.layer);
        EXPECT_TRUE(info.IsName(c.name));
        EXPECT_EQ(info.nameHash, Hash(c.name));
        EXPECT_FLOAT_EQ(info.length, c.length);
    }
    EXPECT_NE(Hash("RifleRun"), Hash("RifleIdle"));
    // The constant is larger than the greatest int, so the cast makes it negative; hashes are
    // compared as int throughout.
    EXPECT_EQ(Animator::StringToHash(""), static_cast<int>(2166136261u)) << "FNV-1a offset basis";
}

TEST_F(AnimatorTest, UnknownStatesAndWrongLayersAreLoggedAndChangeNothing) {
    LogCapture log;
    animator->CrossFade(Hash("NoSuchState"), 0.1f);
    animator->CrossFade(Hash("RifleRun"), 0.1f, 1);  // RifleRun is on layer 0
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("RifleIdle")) << "the default state keeps playing";
    // A state hash of 0 means that the layer plays nothing.
    EXPECT_EQ(animator->CurrentStateHash(1), 0) << "the reload layer has no default state";
    // The caller passes only a hash, so the warning can give no state name. The layer is added
    // when the caller asked for one, as in the second message.
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Character': no state with hash " +
                                                    std::to_string(Hash("NoSuchState"))));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Character': no state with hash " +
                                                    std::to_string(Hash("RifleRun")) + " on layer 1"));
}

TEST_F(AnimatorTest, CrossFadeToThePlayingStateRestartsIt) {
    counter->Listen(*animator, "Tick");
    animator->Play(Hash("Clip"));
    engine.RunFrames(48);  // 0.8 s of a 1 s clip
    EXPECT_NEAR(animator->NormalizedTime(), 0.8f, 1e-3f);

    // The fade lasts 0.25 of a 1 s clip, 15 frames. Were the old pass to run on, it would go from
    // 0.8 to 1.05 and cross the event at 0.9, so the count of 0 below also shows that a pass
    // fading out adds no event.
    animator->CrossFade(Hash("Clip"), 0.25f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.f);
    EXPECT_TRUE(animator->IsInTransition(0)) << "the old pass fades out";
    engine.RunFrames(48);
    EXPECT_NEAR(animator->NormalizedTime(), 0.8f, 1e-3f);
    EXPECT_EQ(counter->Count("Tick"), 0) << "neither pass reached the event at 0.9";

    // The clip is already playing at 0.8. Without kKeepTime this call would restart it at 0, as
    // the first cross-fade did.
    animator->CrossFade(Hash("Clip"), 0.25f, -1, Animator::kKeepTime);
    EXPECT_NEAR(animator->NormalizedTime(), 0.8f, 1e-3f) << "kKeepTime leaves a playing state where it is";
    animator->CrossFade(Hash("Clip"), 0.f, -1, 0.5f);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), 0.5f) << "a start offset is a fraction of the length";
}

TEST_F(AnimatorTest, TransitionLastsItsFractionOfTheTargetLength) {
    animator->CrossFade(Hash("RifleRun"), 0.25f);  // 0.25 of 0.8 s = 0.2 s = 12 frames
    // 11 frames are 0.183 s, just short of the 0.2 s fade; the twelfth completes it.
    engine.RunFrames(11);
    EXPECT_TRUE(animator->IsInTransition(0));
    engine.RunFrames(1);
    EXPECT_FALSE(animator->IsInTransition(0));
    animator->CrossFade(Hash("RifleIdle"), 0.f);
    EXPECT_FALSE(animator->IsInTransition(0)) << "a transition of 0 switches at once";
}

TEST_F(AnimatorTest, EventFiresOncePerPassOfItsTime) {
    struct Case {
        const char* state;
        double seconds;
        int expected;
    };
    // The clips are 1 s long with an event at 0.9 s.
    counter->Listen(*animator, "Tick");
    // Rows lie on both sides of an event: 1.85 s is just before the second one at 1.9 s, and 1.95
    // s just after it. Over 3 s the looping clip fires at 0.9, 1.9 and 2.9, whereas OneShot fires
    // once however long it runs.
    const Case cases[] = {
        {"Clip", 0.85, 0}, {"Clip", 0.95, 1},    {"Clip", 1.85, 1},   {"Clip", 1.95, 2},
        {"Clip", 3.0, 3},  {"OneShot", 0.95, 1}, {"OneShot", 5.0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " for " + std::to_string(c.seconds) + " s");
        counter->names.clear();
        counter->times.clear();
        // The clock runs on from row to row, so event times are compared with the start of their
        // own row.
        const double start = engine.GameTime();
        // Most rows play the state that is already playing, so they depend on Play starting it
        // again from 0.
        animator->Play(Hash(c.state));
        engine.RunFor(c.seconds);
        EXPECT_EQ(counter->Count("Tick"), c.expected);
        // Pass i should fire at 0.9 + i seconds; the tolerance is one and a half frames, 0.025 s.
        for (size_t i = 0; i < counter->times.size(); ++i)
            EXPECT_NEAR(counter->times[i] - start, 0.9 + static_cast<double>(i), 1.5 / 60.0) << "pass " << i;
    }
}

TEST_F(AnimatorTest, EventsAtTheClipEdgesFireOncePerPass) {
    counter->Listen(*animator, "Start");
    counter->Listen(*animator, "End");
    animator->Play(Hash("Edges"));
    // At 1 s and at 2 s the End of one pass and the Start of the next fall together, and both must
    // be heard.
    engine.RunFor(2.5);  // passes begin at 0, 1, 2; passes end at 1, 2
    EXPECT_EQ(counter->Count("Start"), 3);
    EXPECT_EQ(counter->Count("End"), 2);
}

TEST_F(AnimatorTest, EventCallsEveryLiveRegistrantWithItsFloat) {
    auto& second = character->AddComponent<EventCounter>();
    auto& gone = character->AddComponent<EventCounter>();
    counter->Listen(*animator, "Step");
    second.Listen(*animator, "Step");
    gone.Listen(*animator, "Step");
    // Destroyed after registering and before the event fires: its operation must be skipped
    // without keeping the two live listeners from hearing theirs.
    DestroyImmediate(gone);

    animator->Play(Hash("RifleRun"));
    // One full pass of the 0.8 s clip, which crosses the event at 0.72 s once.
    engine.RunFor(0.8);
    ASSERT_EQ(counter->Count("Step"), 1);
    EXPECT_EQ(second.Count("Step"), 1);
    EXPECT_FLOAT_EQ(counter->values[0], 1.f);
}

TEST_F(AnimatorTest, UnheardEventIsLoggedOncePerAnimator) {
    LogCapture log;
    animator->Play(Hash("Clip"));
    // The event comes up three times in these 3 s, yet the warning is expected once.
    engine.RunFor(3.0);
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "Animator on 'Character': no operation 'Tick' is registered for the clip event of state 'Clip'"),
        1);
}

TEST_F(AnimatorTest, DisabledPlayerPlaysAndFiresNothing) {
    counter->Listen(*animator, "Tick");
    animator->Play(Hash("Clip"));
    engine.RunFrames(30);
    // Normalized time is 0.5 here, still ahead of the event at 0.9.
    const float before = animator->NormalizedTime();

    animator->SetEnabled(false);
    engine.RunFor(3.0);
    EXPECT_EQ(counter->Count("Tick"), 0);
    EXPECT_FLOAT_EQ(animator->NormalizedTime(), before);

    animator->SetEnabled(true);
    character->SetActive(false);
    engine.RunFor(3.0);
    EXPECT_EQ(counter->Count("Tick"), 0) << "an inactive object's animator plays nothing either";

    character->SetActive(true);
    // Half a second more takes the clip from 0.5 to its end, crossing 0.9 once.
    engine.RunFor(0.5);
    EXPECT_EQ(counter->Count("Tick"), 1) << "enabled again, it goes on from where it stopped";
}

TEST_F(AnimatorTest, LayerWeightSetByNameReadsBack) {
    LogCapture log;
    const int reloading = animator->GetLayerIndex("Reloading");
    ASSERT_EQ(reloading, 1);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(reloading), 0.f) << "its default weight";

    struct Case {
        float set;
        float read;
    };
    // Weights are clamped to the range 0 to 1, so 1.5 reads back as 1 and -2 as 0.
    for (const Case c : {Case{0.7f, 0.7f}, Case{1.5f, 1.f}, Case{-2.f, 0.f}}) {
        SCOPED_TRACE(c.set);
        animator->SetLayerWeight("Reloading", c.set);
        EXPECT_FLOAT_EQ(animator->GetLayerWeight(reloading), c.read);
    }
    animator->SetLayerWeight(1, 0.25f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);

    // An unknown name is logged and leaves both weights as they were; looking up its index gives
    // -1.
    animator->SetLayerWeight("Upper Body", 1.f);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Character': no layer named 'Upper Body'"));
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(0), 1.f);
    EXPECT_FLOAT_EQ(animator->GetLayerWeight(1), 0.25f);
    EXPECT_EQ(animator->GetLayerIndex("Upper Body"), -1);
}

// Reacts to the reload's end event by going back to idle, as the game's reload handler does.
TEST_F(AnimatorTest, HandlerThatChangesStateDropsTheRestOfThatPass) {
    // Both events have the same time, so they fall due in the same frame, and Switch, listed
    // first, runs first. Its handler leaves the state before Tick has its turn.
    AnimatorState twoEvents = MakeState("Burst", 1.f, false, {{0.5f, "Switch", 0.f}, {0.5f, "Tick", 0.f}});
    auto data = CharacterController();
    data->layers[0].states.push_back(twoEvents);
    animator->SetController(data);
    // A lambda cannot capture a data member by name, so the pointer is copied to a local first.
    Animator* a = animator;
    animator->RegisterEvent("Switch", *counter,
                            [a](float) { a->CrossFade(Animator::StringToHash("RifleIdle"), 0.f); });
    counter->Listen(*animator, "Tick");
    animator->Play(Hash("Burst"));
    engine.RunFor(1.0);
    EXPECT_EQ(counter->Count("Tick"), 0) << "the second event belonged to a state that no longer plays";
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("RifleIdle"));
}

TEST_F(AnimatorTest, ReloadLayerPlaysBesideTheBaseLayer) {
    counter->Listen(*animator, "ReloadingComplate");
    animator->Play(Hash("RifleRun"));
    animator->SetLayerWeight("Reloading", 1.f);
    // No layer is given, so the hash finds the state on the reload layer and RifleRun plays on
    // below. The fade is 0.075 of 1.5 s, about 0.11 s.
    animator->CrossFade(Hash("PistolReloading"), 0.075f);
    // Runs 0.1 s past the end of the 1.5 s clip, so a second firing of the end event would be
    // noticed.
    engine.RunFor(1.6);
    EXPECT_EQ(counter->Count("ReloadingComplate"), 1) << "the end event of a clip that ends fires once";
    EXPECT_TRUE(animator->GetCurrentStateInfo(0).IsName("RifleRun"));
    EXPECT_FLOAT_EQ(animator->NormalizedTime(1), 1.f) << "an ended clip stays at its end";
}

TEST_F(AnimatorTest, AuthoringProblemsAreLoggedOnceNamingSourceAndField) {
    auto data = std::make_shared<AnimatorController>();
    AnimatorLayer layer;
    layer.name = "Base Layer";
    layer.defaultState = "Missing";
    // Holds two problems at once: the negative length is played as 0, which puts the event at 3 s
    // outside the clip.
    layer.states.push_back(MakeState("Run", -1.f, true, {{3.f, "Step", 0.f}}));
    data->layers = {layer};
    LogCapture log;
    animator->SetController(data, "animation/Bad");
    // Asking for the layer count, giving a second animator the same controller and running a frame
    // could each repeat the reports; the counts of 1 below show that they do not.
    animator->LayerCount();
    character->AddComponent<Animator>().SetController(data, "animation/Bad");
    engine.Frame();
    EXPECT_EQ(log.Count(LogLevel::Warning,
                        "animation/Bad: layers[0].states[0].length: must not be negative (played as 0)"),
              1);
    EXPECT_EQ(
        log.Count(
            LogLevel::Warning,
            "animation/Bad: layers[0].states[0].events[0].time: outside the clip [0, length] (clamped)"),
        1);
    EXPECT_EQ(
        log.Count(LogLevel::Warning,
                  "animation/Bad: layers[0].defaultState: no state named 'Missing' (the layer starts idle)"),
        1);
    // The missing default leaves the layer idle, although it does have a state that could be
    // played.
    EXPECT_EQ(animator->CurrentStateHash(0), 0);
}

TEST(AnimatorSetupTest, ComponentsMayUseTheAnimatorInTheirAwakeWhateverTheOrder) {
    // The user sits before the animator on the object, as a controller component might.
    class EarlyUser : public Component {
    public:
        void Awake() override {
            Animator* a = GetComponent<Animator>();
            ASSERT_NE(a, nullptr);
            a->SetLayerWeight(1, 0.f);
            weight = a->GetLayerWeight(1);
        }
        // Lies outside the range of a layer weight, so reading 0 afterwards proves that Awake ran
        // and set it.
        float weight = -1.f;
    };
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Test");
    // The object stays dormant while its components are added. Awake then runs in Wake, when the
    // animator already exists and has its controller.
    GameObject& object = scene.CreateDormant("Enemy");
    EarlyUser& user = object.AddComponent<EarlyUser>();
    object.AddComponent<Animator>().SetController(CharacterController());
    // Starts before Wake, so a warning caused by using the animator this early would be caught.
    LogCapture log;
    scene.Wake(object);
    EXPECT_FLOAT_EQ(user.weight, 0.f);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AnimatorSetupTest, AnimatorWithoutControllerWarnsOnceAndPlaysNothing) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Test");
    Animator& a = scene.CreateGameObject("Prop").AddComponent<Animator>();
    LogCapture log;
    // Two cross-fades and three frames all meet the missing controller, but only one warning may
    // result.
    a.CrossFade(Animator::StringToHash("Idle"), 0.1f);
    a.CrossFade(Animator::StringToHash("Idle"), 0.1f);
    engine.RunFrames(3);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Prop' has no controller"), 1);
    // Queries stay usable without a controller: there are no layers, and layer 0 reports the idle
    // hash 0.
    EXPECT_EQ(a.LayerCount(), 0);
    EXPECT_EQ(a.CurrentStateHash(0), 0);
}

}  // namespace
}  // namespace ks
