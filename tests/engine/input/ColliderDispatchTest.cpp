// Pointer presses that miss the UI go through the cameras to the nearest collider; the release goes to
// the pressed object wherever the pointer is. Also the screen points scripts press to reach an object.
#include <gtest/gtest.h>

#include <optional>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScreenPoints.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/ui/UiFixture.h"

namespace ks {
namespace {

class PointerProbe : public Component {
public:
    int downs = 0;
    int ups = 0;
    void OnPointerDown() override { ++downs; }
    void OnPointerUp() override { ++ups; }
};

class ColliderDispatchTest : public testing::Test {
public:  // the case table's set-up functions reach in
    void SetUp() override {
        Screen::ResetSize();
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
        BuildScene();
    }
    // A fresh scene: the main camera at the origin looking along +z and a crate 10 m ahead.
    void BuildScene() {
        scene = &engine.CreateEmptyScene("Test");
        GameObject& cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        camera = &cameraObject.AddComponent<Camera>();
        crate = &MakeCrate("Crate", {0, 0, 10});
    }
    void TearDown() override {
        engine.RemoveSystem(&input);
        engine.RemoveSystem(&physics);
    }
    PointerProbe& MakeCrate(const char* name, const Vector3& at, int layer = Layers::kDefault) {
        GameObject& object = scene->CreateGameObject(name);
        object.transform().SetPosition(at);
        object.SetLayer(layer);
        object.AddComponent<BoxCollider>().size = Vector3(2, 2, 2);
        return object.AddComponent<PointerProbe>();
    }
    void Press(Vector2 at) {
        Input::SetPointer(at, true);
        engine.Frame();
    }
    void Release(Vector2 at) {
        Input::SetPointer(at, false);
        engine.Frame();
    }
    static Vector2 Centre() { return {540.f, 960.f}; }

    PhysicsSystem physics;
    InputSystem input;
    Engine engine;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
    PointerProbe* crate = nullptr;
};

TEST_F(ColliderDispatchTest, PressReachesTheColliderAndTheReleaseFollowsItOffTheCollider) {
    PointerProbe& second = crate->gameObject().AddComponent<PointerProbe>();
    PointerProbe& other = MakeCrate("Other Crate", {6, 0, 10});
    Press(Centre());
    EXPECT_EQ(crate->downs, 1);
    EXPECT_EQ(second.downs, 1) << "every component of the pressed object hears it";
    EXPECT_EQ(crate->ups, 0);

    const Vector3 otherOnScreen = camera->WorldToScreenPoint(other.transform().Position());
    Input::MovePointer({otherOnScreen.x, otherOnScreen.y});
    engine.Frame();
    Release({otherOnScreen.x, otherOnScreen.y});
    EXPECT_EQ(crate->ups, 1);
    EXPECT_EQ(second.ups, 1);
    EXPECT_EQ(other.downs + other.ups, 0) << "the object under the release hears nothing";
}

TEST_F(ColliderDispatchTest, WhichColliderThePressReaches) {
    struct Case {
        const char* name;
        std::function<void(ColliderDispatchTest&)> setup;
        int crateDowns;
    };
    const Case cases[] = {
        {"nothing in the way", [](ColliderDispatchTest&) {}, 1},
        {"a nearer collider takes it",
         [](ColliderDispatchTest& t) {
             t.MakeCrate("Front", {0, 0, 5});
         },
         0},
        {"a nearer trigger takes it too",
         [](ColliderDispatchTest& t) {
             t.MakeCrate("Zone", {0, 0, 5}).GetComponent<BoxCollider>()->isTrigger = true;
         },
         0},
        {"a widget over it keeps the press",
         [](ColliderDispatchTest& t) {
             GameObject& canvas = test::MakeCanvas(*t.scene);
             test::MakeWidget(*t.scene, canvas, "Panel", 0, 0, 1080, 1920);
         },
         0},
        {"a widget that is no raycast target lets it through",
         [](ColliderDispatchTest& t) {
             GameObject& canvas = test::MakeCanvas(*t.scene);
             test::MakeWidget(*t.scene, canvas, "Panel", 0, 0, 1080, 1920)
                 .GetComponent<Image>()
                 ->raycastTarget = false;
         },
         1},
        {"a camera that does not render its layer misses it",
         [](ColliderDispatchTest& t) { t.camera->cullingMask = ~(1 << Layers::kDefault); }, 0},
        {"colliders on Ignore Raycast are not picked",
         [](ColliderDispatchTest& t) { t.crate->gameObject().SetLayer(Layers::kIgnoreRaycast); }, 0},
        {"beyond the far clip plane", [](ColliderDispatchTest& t) { t.camera->farClipPlane = 5.f; }, 0},
        {"without an enabled camera", [](ColliderDispatchTest& t) { t.camera->SetEnabled(false); }, 0},
        {"a disabled component hears nothing", [](ColliderDispatchTest& t) { t.crate->SetEnabled(false); },
         0},
        {"another camera that renders it",
         [](ColliderDispatchTest& t) {
             t.camera->cullingMask = 0;
             GameObject& merge = t.scene->CreateGameObject("Merge Camera");
             Camera& ortho = merge.AddComponent<Camera>();
             ortho.orthographic = true;
             ortho.depth = 1.f;
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        c.setup(*this);
        Press(Centre());
        Release(Centre());
        EXPECT_EQ(crate->downs, c.crateDowns);
        EXPECT_EQ(crate->ups, c.crateDowns) << "the release goes where the press went";
    }
}

TEST_F(ColliderDispatchTest, ObjectDestroyedBeforeTheReleaseIsSkipped) {
    Press(Centre());
    Destroy(crate->gameObject());
    engine.Frame();
    Release(Centre());
    EXPECT_EQ(input.Dispatcher().PressedCollider(), nullptr);
}

TEST_F(ColliderDispatchTest, ScreenPointsOfWidgetsAndColliders) {
    GameObject& canvas = test::MakeCanvas(*scene);
    GameObject& widget = test::MakeWidget(*scene, canvas, "Start Button", 100, 200, 300, 100);
    GameObject& behind = MakeCrate("Behind", {0, 0, -10}).gameObject();
    GameObject& empty = scene->CreateGameObject("Empty");
    crate->transform().SetPosition({2, 1, 10});

    const std::optional<Vector2> w = ScreenPoints::Of(widget);
    ASSERT_TRUE(w);
    EXPECT_EQ(*w, Vector2(250, 250)) << "a widget's centre";
    const std::optional<Vector2> c = ScreenPoints::Of(crate->gameObject());
    ASSERT_TRUE(c);
    const Vector3 projected = camera->WorldToScreenPoint({2, 1, 10});
    EXPECT_NEAR(c->x, projected.x, 1e-3f);
    EXPECT_NEAR(c->y, projected.y, 1e-3f);
    EXPECT_FALSE(ScreenPoints::Of(behind)) << "no camera has it in front";
    EXPECT_FALSE(ScreenPoints::Of(empty));

    Press(*c);
    Release(*c);
    EXPECT_EQ(crate->downs, 1) << "a press at the screen point reaches the collider";
}

}  // namespace
}  // namespace ks
