// A receiver that dispatches again from inside its callback (it forwards the press to something else)
// must not cut the outer dispatch short: every receiver of the pressed object still hears the press once.
#include <gtest/gtest.h>

#include <functional>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/runtime/Engine.h"
#include "tests/engine/ui/UiFixture.h"

namespace ks {
namespace {

// Hears collider and widget presses alike; `onDown` runs inside the press callback.
class Receiver : public Component, public IPointerDownReceiver {
public:
    int downs = 0;
    std::function<void()> onDown;
    void OnPointerDown() override { Heard(); }
    void OnWidgetPointerDown(const PointerEvent& /*event*/) override { Heard(); }

private:
    void Heard() {
        ++downs;
        if (onDown) onDown();
    }
};

class NestedDispatchTest : public testing::Test {
public:  // the case table's builders reach in
    void SetUp() override {
        Screen::ResetSize();
        engine.AddSystem(&physics);
        engine.AddSystem(&input);
    }
    // A fresh scene with the main camera at the origin looking along +z.
    void BuildScene() {
        scene = &engine.CreateEmptyScene("Test");
        GameObject& cameraObject = scene->CreateGameObject("Main Camera");
        cameraObject.SetTag(Camera::kMainCameraTag);
        camera = &cameraObject.AddComponent<Camera>();
    }
    void TearDown() override {
        engine.RemoveSystem(&input);
        engine.RemoveSystem(&physics);
    }
    // A crate on the camera's axis, 10 m ahead: the screen centre presses it.
    GameObject& MakeCrate(const char* name, float x) {
        GameObject& object = scene->CreateGameObject(name);
        object.transform().SetPosition({x, 0, 10});
        object.AddComponent<BoxCollider>().size = Vector3(2, 2, 2);
        return object;
    }

    PhysicsSystem physics;
    InputSystem input;
    Engine engine;
    Scene* scene = nullptr;
    Camera* camera = nullptr;
};

TEST_F(NestedDispatchTest, EveryReceiverHearsThePressWhenTheFirstForwardsIt) {
    struct Case {
        const char* name;
        // Builds the pressed object (under the screen centre) and the one the press is forwarded to;
        // returns the screen point of the forward target.
        std::function<Vector2(NestedDispatchTest&, GameObject*& pressed, GameObject*& forwarded)> build;
    };
    const Case cases[] = {
        {"a collider forwards to another collider",
         [](NestedDispatchTest& t, GameObject*& pressed, GameObject*& forwarded) {
             pressed = &t.MakeCrate("Crate", 0.f);
             forwarded = &t.MakeCrate("Other Crate", 6.f);
             const Vector3 onScreen = t.camera->WorldToScreenPoint(forwarded->transform().Position());
             return Vector2(onScreen.x, onScreen.y);
         }},
        {"a widget forwards to another widget",
         [](NestedDispatchTest& t, GameObject*& pressed, GameObject*& forwarded) {
             GameObject& canvas = test::MakeCanvas(*t.scene);
             pressed = &test::MakeWidget(*t.scene, canvas, "Fire Button", 440, 860, 200, 200);
             forwarded = &test::MakeWidget(*t.scene, canvas, "Other Button", 0, 0, 100, 100);
             return Vector2(50.f, 50.f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BuildScene();
        GameObject* pressed = nullptr;
        GameObject* forwarded = nullptr;
        const Vector2 forwardPoint = c.build(*this, pressed, forwarded);
        Receiver& first = pressed->AddComponent<Receiver>();
        Receiver& second = pressed->AddComponent<Receiver>();
        Receiver& third = pressed->AddComponent<Receiver>();
        Receiver& target = forwarded->AddComponent<Receiver>();
        first.onDown = [this, forwardPoint] {
            input.Dispatcher().Press(*scene, forwardPoint);
            input.Dispatcher().Release(*scene, forwardPoint);
        };

        Input::SetPointer({540.f, 960.f}, true);
        engine.Frame();
        EXPECT_EQ(first.downs, 1);
        EXPECT_EQ(second.downs, 1) << "the nested dispatch cut the outer one short";
        EXPECT_EQ(third.downs, 1) << "the nested dispatch cut the outer one short";
        EXPECT_EQ(target.downs, 1) << "the forwarded press arrives";
        Input::SetPointer({540.f, 960.f}, false);
        engine.Frame();
    }
}

}  // namespace
}  // namespace ks
