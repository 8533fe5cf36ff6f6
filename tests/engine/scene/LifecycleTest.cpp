// Lifecycle order across objects: creation, enable, start, per-step and per-frame calls, activation,
// destruction and handles that outlive their targets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Runs scenes through an engine while probe components write each callback into one shared
// journal, then compares that journal with the expected order. Creating or activating objects
// writes entries at once, whereas starts, updates, physics steps and deferred destruction need a
// frame, so tests alternate between changing the scene, running frames and reading. The journal is
// static and outlives a test, so the fixture empties it first; tests also clear it midway to look
// at later callbacks alone.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Records every callback as "<object>.<callback>".
class Probe : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    // Name() gives the object's name, so entries can be told apart only while the objects in a
    // test have different names.
    void Note(const char* what) { Journal().push_back(Name() + "." + what); }
};

// Creates a child object with a probe from its own creation step.
class Spawner : public Component {
public:
    // Adding the probe here runs its Awake and OnEnable inside this Awake, before the outer
    // creation step has returned.
    void Awake() override {
        GameObject& child = scene().CreateGameObject("Spawned");
        child.AddComponent<Probe>();
    }
};

// Overrides no callback, which makes it the case where nothing should be called per frame.
class Quiet : public Component {};

std::vector<std::string> Only(const std::string& callback) {
    // The leading dot keeps "Update" from also matching "A.FixedUpdate", which ends in the same
    // letters.
    const std::string suffix = "." + callback;
    std::vector<std::string> out;
    for (const auto& line : Journal())
        if (line.size() > suffix.size() &&
            line.compare(line.size() - suffix.size(), suffix.size(), suffix) == 0)
            out.push_back(line);
    return out;
}

// The journal without per-step calls, for tests about other callbacks.
std::vector<std::string> WithoutSteps() {
    std::vector<std::string> out;
    // A 0.02 s step is longer than a 1/60 s frame, so some frames have a step and others do not.
    // Dropping those entries keeps expectations independent of where the steps fall.
    for (const auto& line : Journal())
        if (line.find(".FixedUpdate") == std::string::npos) out.push_back(line);
    return out;
}

class LifecycleTest : public testing::Test {
protected:
    void SetUp() override { Journal().clear(); }
    Engine engine;
};

TEST_F(LifecycleTest, LoadedSceneRunsCreationInHierarchyOrderThenStartsBeforeUpdates) {
    engine.SetSceneSource([](Scene& scene, const std::string&) {
        // Dormant objects take components and children without running callbacks, so the whole
        // tree exists before the first Awake.
        GameObject& a = scene.CreateDormant("A");
        a.AddComponent<Probe>();
        GameObject& b = scene.CreateDormant("B", &a.transform());
        b.AddComponent<Probe>();
        GameObject& c = scene.CreateDormant("C");
        c.AddComponent<Probe>();
        // Nothing runs until the whole file is built.
        EXPECT_TRUE(Journal().empty());
        // Waking a root wakes its children too, which is how B gets its callbacks. The loop walks
        // a copy of the root list, so it stays valid even if a callback run by Wake adds or
        // removes a root.
        for (Transform* root : std::vector<Transform*>(scene.Roots())) scene.Wake(root->gameObject());
        return true;
    });
    // This only requests the load; the first frame below builds the scene and goes on to its
    // starts and updates.
    engine.LoadScene("Main");
    engine.RunFrames(3);  // frames at 0, 1/60, 2/60: steps of 0.02 s end in the second and third frames

    // Three objects with four callbacks each (Awake, OnEnable, Start, Update) fill the first 12
    // entries, and no physics step falls in that frame. Awake and OnEnable come in pairs per
    // object, while all starts finish before the first update.
    const std::vector<std::string> firstFrame(Journal().begin(), Journal().begin() + 12);
    EXPECT_EQ(firstFrame, (std::vector<std::string>{"A.Awake", "A.OnEnable", "B.Awake", "B.OnEnable",
                                                    "C.Awake", "C.OnEnable", "A.Start", "B.Start", "C.Start",
                                                    "A.Update", "B.Update", "C.Update"}));
    EXPECT_EQ(Only("Start").size(), 3u) << "start runs once";
    EXPECT_EQ(Only("Update").size(), 9u);
    // Two steps for three probes.
    EXPECT_EQ(Only("FixedUpdate").size(), 6u);
    EXPECT_EQ(Journal()[12], "A.FixedUpdate") << "the second frame steps physics before its updates";
}

TEST_F(LifecycleTest, ObjectCreatedInAnotherCreationStepWakesAtOnceAndStartsWithTheRest) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& host = scene.CreateGameObject("Host");
    // The host is already awake, so adding the component runs its Awake at once and the journal
    // has both entries before any frame. Start still waits for the frame.
    host.AddComponent<Spawner>();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Spawned.Awake", "Spawned.OnEnable"}));
    engine.Frame();
    EXPECT_EQ(Only("Start"), std::vector<std::string>{"Spawned.Start"});
    EXPECT_EQ(Only("Update"), std::vector<std::string>{"Spawned.Update"});
}

TEST_F(LifecycleTest, DeactivatedObjectGetsNoCallbacksAndResumesOnReactivation) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", &parent.transform());
    child.AddComponent<Probe>();
    engine.Frame();
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    // Removes the OnDisable entry that the deactivation wrote, so that whatever appears next was
    // called on an inactive object.
    Journal().clear();
    engine.RunFrames(5);
    // The message is evaluated only if the check fails, so front() is not reached with an empty
    // journal.
    EXPECT_TRUE(Journal().empty()) << Journal().front();
    parent.SetActive(true);
    engine.Frame();
    EXPECT_EQ(WithoutSteps(), (std::vector<std::string>{"C.OnEnable", "C.Update"}))
        << "no second Awake or Start";
}

TEST_F(LifecycleTest, InactiveAtCreationAwakesOnlyWhenActivated) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& object = scene.CreateDormant("Late");
    object.AddComponent<Probe>();
    // Switched off while still dormant, so the wake below finds it inactive and its Awake stays
    // pending until the first activation.
    object.SetActive(false);
    scene.Wake(object);
    engine.RunFrames(2);
    EXPECT_TRUE(Journal().empty());
    object.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Late.Awake", "Late.OnEnable"}));
}

TEST_F(LifecycleTest, DisabledComponentSkipsStartUntilEnabled) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& object = scene.CreateGameObject("X");
    Probe& probe = object.AddComponent<Probe>();
    // Awake and OnEnable already ran when the component was added, so disabling it before the
    // first frame adds OnDisable and holds back Start. After enabling, Start runs once before the
    // first Update, with no second Awake.
    probe.SetEnabled(false);
    engine.RunFrames(2);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"X.Awake", "X.OnEnable", "X.OnDisable"}));
    Journal().clear();
    probe.SetEnabled(true);
    engine.Frame();
    EXPECT_EQ(WithoutSteps(), (std::vector<std::string>{"X.OnEnable", "X.Start", "X.Update"}));
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesReadAsGone) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& parent = scene.CreateGameObject("P");
    GameObject& child = scene.CreateGameObject("C", &parent.transform());
    Probe& probe = child.AddComponent<Probe>();
    Ref<GameObject> parentRef(&parent);
    Ref<Probe> probeRef(&probe);
    engine.Frame();
    Journal().clear();
    // Only marks the hierarchy: the child still gets its Update in the next frame and is torn down
    // at that frame's end, with OnDisable before OnDestroy. The parent has no probe and leaves no
    // entries.
    Destroy(parent);
    EXPECT_TRUE(parentRef) << "still there until the end of the frame";
    engine.Frame();
    EXPECT_EQ(WithoutSteps(), (std::vector<std::string>{"C.Update", "C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_TRUE(parentRef.IsGone());
    EXPECT_EQ(probeRef.Get(), nullptr);
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ADormantHierarchyDestroyedBeforeItWakesRunsNothing) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& root = scene.CreateDormant("Root");
    GameObject& child = scene.CreateDormant("Child", &root.transform());
    child.AddComponent<Probe>();
    // Destruction is deferred, so the reference is still valid for the wake on the next line. That
    // wake must do nothing, and since Awake never ran, no OnDestroy follows either.
    Destroy(root);
    scene.Wake(root);
    engine.Frame();
    EXPECT_TRUE(Journal().empty()) << Journal().front();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(LifecycleTest, ActivationInsideAnotherActivationCallsEachOnce) {
    // OnEnable of one object switches another on: the nested change must not disturb the outer one.
    struct Chain : Component {
        Ref<GameObject> next;
        void OnEnable() override {
            Journal().push_back(Name() + ".OnEnable");
            // An unset handle gives null, which ends the chain at A1 and B.
            if (GameObject* n = next.Get()) n->SetActive(true);
        }
    };
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& a = scene.CreateGameObject("A");
    GameObject& a1 = scene.CreateGameObject("A1", &a.transform());
    GameObject& b = scene.CreateGameObject("B");
    a.SetActive(false);
    b.SetActive(false);
    // All three components go onto inactive objects, so no OnEnable runs until A is switched on.
    // Then A's callback activates B in full before the outer activation continues with A1, which
    // gives A, B, A1.
    a.AddComponent<Chain>().next = &b;
    a1.AddComponent<Chain>();
    b.AddComponent<Chain>();
    Journal().clear();
    a.SetActive(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"A.OnEnable", "B.OnEnable", "A1.OnEnable"}));
}

TEST_F(LifecycleTest, HandlesToTheOldSceneReadAsGoneAfterAReload) {
    engine.SetSceneSource([](Scene& scene, const std::string&) {
        scene.CreateGameObject("Thing").AddComponent<Quiet>();
        return true;
    });
    engine.LoadScene("Main");
    engine.Frame();
    Ref<Quiet> old(engine.ActiveScene()->FindFirstObjectOfType<Quiet>());
    ASSERT_TRUE(old);
    // The old scene stays in place until the next frame, so the handle is still good here. The
    // frame swaps scenes, and the source builds a new component that the old handle does not
    // follow.
    engine.LoadScene("Main");
    EXPECT_TRUE(old) << "the load waits for the next frame";
    engine.Frame();
    EXPECT_FALSE(old);
    EXPECT_NE(engine.ActiveScene()->FindFirstObjectOfType<Quiet>(), nullptr);
}

TEST_F(LifecycleTest, InstanceIdsAreUniqueAndNeverReused) {
    Scene& scene = engine.CreateEmptyScene("T");
    GameObject& first = scene.CreateGameObject("A");
    const int firstId = first.GetInstanceID();
    // The freed memory may be handed out again for the next object, so an address could repeat;
    // the id must not.
    scene.DestroyImmediate(first);
    GameObject& second = scene.CreateGameObject("B");
    EXPECT_NE(second.GetInstanceID(), firstId);
    EXPECT_NE(second.transform().GetInstanceID(), second.GetInstanceID());
}

// Scene services that note their making and going, and what they still find of each other as they go.
template <int N>
class Noted : public SceneService {
public:
    explicit Noted(Scene& scene) : scene_(scene) { Journal().push_back("made " + std::to_string(N)); }
    // By the time this runs, the scene no longer finds the service being destroyed: 3 reports "1
    // 2" and not itself. The lookups go through the stored scene, which must still be usable while
    // its services go.
    ~Noted() override {
        std::string line = "gone " + std::to_string(N) + ", finds";
        if (scene_.FindService<Noted<1>>()) line += " 1";
        if (scene_.FindService<Noted<2>>()) line += " 2";
        if (scene_.FindService<Noted<3>>()) line += " 3";
        Journal().push_back(line);
    }

private:
    Scene& scene_;
};
// Its making asks for another service first.
class NeedsTwo : public SceneService {
public:
    // The inner request completes within the outer construction. This type writes no entry itself,
    // so the journal shows just "made 2" for the pair.
    explicit NeedsTwo(Scene& scene) { scene.Service<Noted<2>>(); }
};

// Notes when its object is destroyed, with the services it finds then.
class ServiceUser : public Component {
public:
    // It asks for services 1 and 2 only, so the third one, though still present then, does not
    // show in the entry.
    void OnDestroy() override {
        Journal().push_back(std::string("object gone, finds") +
                            (scene().FindService<Noted<1>>() ? " 1" : "") +
                            (scene().FindService<Noted<2>>() ? " 2" : ""));
    }
};

TEST_F(LifecycleTest, ServicesAreMadeOnceOnFirstUseAndGoAfterEveryObjectInReverse) {
    {
        // The scene lives in its own block so that its destruction writes to the journal before
        // the check below.
        Scene scene("T");
        scene.CreateGameObject("User").AddComponent<ServiceUser>();
        EXPECT_EQ(scene.FindService<Noted<1>>(), nullptr) << "finding makes nothing";
        Noted<1>& one = scene.Service<Noted<1>>();
        EXPECT_EQ(&scene.Service<Noted<1>>(), &one);
        EXPECT_EQ(scene.FindService<Noted<1>>(), &one);
        scene.Service<NeedsTwo>();  // makes 2 while it is being made
        scene.Service<Noted<3>>();
        // Declared later, so it is destroyed first, but with no objects or services of its own it
        // adds no entries.
        Scene other("Other");
        EXPECT_EQ(other.FindService<Noted<1>>(), nullptr) << "each scene has its own";
    }
    // Objects go while services 1 and 2 can still be found; then the services go in reverse order
    // of making, each finding only those made before it.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"made 1", "made 2", "made 3", "object gone, finds 1 2",
                                                   "gone 3, finds 1 2", "gone 2, finds 1", "gone 1, finds"}));
}

TEST_F(LifecycleTest, OnlyOverridersAreCalledPerFrame) {
    // The flags come from the type alone, with no instance. Probe overrides seven callbacks, yet
    // only Update and FixedUpdate count here.
    EXPECT_EQ(Component::CallbackFlagsOf<Quiet>(), 0);
    EXPECT_EQ(Component::CallbackFlagsOf<Probe>(), Component::kUpdate | Component::kFixedUpdate);
}

}  // namespace
}  // namespace ks
