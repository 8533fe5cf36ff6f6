// Cameras: rays through screen points, projection of world points, orthographic views and the main camera.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/ProjectSettings.h"
#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Distance from a point to the infinite line of a ray.
float DistanceToRay(const Ray& ray, const Vector3& p) {
    const Vector3 d = p - ray.origin;
    return (d - ray.direction * Vector3::Dot(d, ray.direction)).Magnitude();
}

class CameraTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::ResetSize();
        Scene& scene = engine.CreateEmptyScene("Test");
        object = &scene.CreateGameObject("Camera");
        camera = &object->AddComponent<Camera>();
    }
    void TearDown() override { Screen::ResetSize(); }
    void Place(const Vector3& position, const Vector3& euler) {
        object->transform().SetPosition(position);
        object->transform().SetEulerAngles(euler);
    }
    Vector2 Centre() const { return {Screen::Width() * 0.5f, Screen::Height() * 0.5f}; }

    Engine engine;
    GameObject* object = nullptr;
    Camera* camera = nullptr;
};

TEST_F(CameraTest, ScreenCentreRayOfPerspectiveCameraIsItsForwardAxis) {
    const Vector3 poses[][2] = {
        {{0, 0, 0}, {0, 0, 0}}, {{3, 1.5f, -8}, {20, 35, 0}}, {{-2, 4, 1}, {-60, 200, 15}}};
    for (const auto& pose : poses) {
        SCOPED_TRACE(testing::Message() << "euler " << pose[1].x << "," << pose[1].y << "," << pose[1].z);
        Place(pose[0], pose[1]);
        const Ray ray = camera->ScreenPointToRay(Centre());
        EXPECT_TRUE(ApproxEqual(ray.direction, object->transform().Forward(), 1e-5f));
        EXPECT_TRUE(
            ApproxEqual(ray.origin, pose[0] + object->transform().Forward() * camera->nearClipPlane, 1e-4f));
    }
}

TEST_F(CameraTest, ScreenEdgesAreAtTheFieldOfView) {
    // 90 degrees vertically: the top edge looks 45 degrees up, the right edge by the aspect ratio more.
    camera->fieldOfView = 90.f;
    const Vector3 top = camera->ScreenPointToRay(Vector2(540.f, 1920.f)).direction;
    EXPECT_NEAR(Vector3::Angle(top, Vector3::Forward()), 45.f, 1e-3f);
    EXPECT_GT(top.y, 0.f);
    const Vector3 right = camera->ScreenPointToRay(Vector2(1080.f, 960.f)).direction;
    EXPECT_NEAR(right.x / right.z, 1080.f / 1920.f, 1e-5f);
    const Vector3 screen = camera->WorldToScreenPoint(Vector3(-1080.f / 1920.f * 10.f, 10.f, 10.f));
    EXPECT_NEAR(screen.x, 0.f, 1e-2f) << "the top-left corner at depth 10";
    EXPECT_NEAR(screen.y, 1920.f, 1e-2f);
    EXPECT_FLOAT_EQ(screen.z, 10.f);
}

TEST_F(CameraTest, WorldPointCastBackFromItsScreenPointLiesOnTheRay) {
    struct Case {
        const char* name;
        bool orthographic;
        Vector3 position;
        Vector3 euler;
        Vector3 point;
    };
    const Case cases[] = {
        {"perspective ahead", false, {0, 0, 0}, {0, 0, 0}, {1, 2, 10}},
        {"perspective turned", false, {5, 2, -3}, {15, 120, 0}, {9, 1, -6}},
        {"perspective rolled", false, {0, 10, 0}, {70, 0, 30}, {1, 0, 3}},
        {"orthographic", true, {0, 20, 0}, {90, 0, 0}, {2, 0, -3}},
        {"orthographic tilted", true, {1, 2, -10}, {10, -20, 5}, {-1, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->orthographic = c.orthographic;
        Place(c.position, c.euler);
        const Vector3 screen = camera->WorldToScreenPoint(c.point);
        ASSERT_GT(screen.z, 0.f) << "the point is in front";
        const Ray ray = camera->ScreenPointToRay(screen);
        EXPECT_LT(DistanceToRay(ray, c.point), 1e-3f);
        EXPECT_GT(Vector3::Dot(c.point - ray.origin, ray.direction), 0.f) << "ahead of the origin";
        EXPECT_TRUE(ApproxEqual(camera->ScreenToWorldPoint(screen), c.point, 1e-3f));
    }
}

TEST_F(CameraTest, OrthographicRaysAreParallelAndSpanTheView) {
    camera->orthographic = true;
    camera->orthographicSize = 4.f;
    Place({1, 2, 3}, {30, 45, 0});
    const Vector3 forward = object->transform().Forward();
    const Ray lowLeft = camera->ScreenPointToRay(Vector2(0.f, 0.f));
    const Ray topRight = camera->ScreenPointToRay(Vector2(1080.f, 1920.f));
    const Ray centre = camera->ScreenPointToRay(Centre());
    for (const Ray& r : {lowLeft, topRight, centre}) EXPECT_TRUE(ApproxEqual(r.direction, forward, 1e-5f));
    const Vector3 span = object->transform().InverseTransformDirection(topRight.origin - lowLeft.origin);
    EXPECT_NEAR(span.y, 8.f, 1e-4f) << "twice the orthographic size";
    EXPECT_NEAR(span.x, 8.f * 1080.f / 1920.f, 1e-4f);
    EXPECT_NEAR(span.z, 0.f, 1e-4f);
}

TEST_F(CameraTest, ScreenSizeChangesTheMapping) {
    Screen::SetSize(540, 960);
    EXPECT_TRUE(
        ApproxEqual(camera->ScreenPointToRay(Vector2(270.f, 480.f)).direction, Vector3::Forward(), 1e-5f));
    const Vector3 p = camera->WorldToScreenPoint(Vector3(0, 0, 5));
    EXPECT_NEAR(p.x, 270.f, 1e-3f);
    EXPECT_NEAR(p.y, 480.f, 1e-3f);
}

TEST(ScreenTest, SizeComesFromTheProjectSettingsUnlessSet) {
    Screen::ResetSize();
    EXPECT_EQ(Screen::Width(), 1080);
    EXPECT_EQ(Screen::Height(), 1920);
    ProjectSettings settings = ProjectSettings::BuiltIn();
    settings.screenWidth = 720;
    settings.screenHeight = 1280;
    ProjectSettings::SetCurrent(settings);
    EXPECT_EQ(Screen::Width(), 720);
    EXPECT_EQ(Screen::Height(), 1280);
    Screen::SetSize(300, 0);
    EXPECT_EQ(Screen::Width(), 300);
    EXPECT_EQ(Screen::Height(), 1) << "never a zero size to divide by";
    Screen::ResetSize();
    EXPECT_EQ(Screen::Width(), 720);
    ProjectSettings::SetCurrent(ProjectSettings::BuiltIn());
}

TEST(MainCameraTest, IsTheFirstEnabledCameraTaggedMainCamera) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Test");
    EXPECT_EQ(Camera::Main(), nullptr) << "no camera at all";

    GameObject& untagged = scene.CreateGameObject("Level Camera");
    untagged.AddComponent<Camera>();
    GameObject& inactive = scene.CreateGameObject("Old Camera");
    inactive.SetTag(Camera::kMainCameraTag);
    inactive.AddComponent<Camera>();
    inactive.SetActive(false);
    GameObject& rig = scene.CreateGameObject("Rig");
    GameObject& disabled = scene.CreateGameObject("Car Camera", &rig.transform());
    disabled.SetTag(Camera::kMainCameraTag);
    disabled.AddComponent<Camera>().SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr) << "untagged, inactive and disabled cameras are not main";

    GameObject& main = scene.CreateGameObject("Main Camera", &rig.transform());
    main.SetTag(Camera::kMainCameraTag);
    Camera& expected = main.AddComponent<Camera>();
    GameObject& later = scene.CreateGameObject("Second Camera");
    later.SetTag(Camera::kMainCameraTag);
    later.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &expected);

    disabled.GetComponent<Camera>()->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), disabled.GetComponent<Camera>()) << "earlier in hierarchy order once enabled";
}

// Looks for the main camera when it wakes, as the player does.
struct MainCameraReader : Component {
    Camera* seen = nullptr;
    void Awake() override { seen = Camera::Main(); }
};

TEST(MainCameraTest, IsFoundFromAnEarlierObjectsAwakeAndFollowsTheHierarchy) {
    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Test");
    // A hierarchy woken at once, the reader first: the camera has not woken when the reader asks.
    GameObject& player = scene.CreateDormant("Player");
    auto& reader = player.AddComponent<MainCameraReader>();
    GameObject& rig = scene.CreateDormant("Camera", &player.transform());
    rig.SetTag(Camera::kMainCameraTag);
    Camera& first = rig.AddComponent<Camera>();
    scene.Wake(player);
    EXPECT_EQ(reader.seen, &first);

    GameObject& other = scene.CreateGameObject("Other Camera");
    other.SetTag(Camera::kMainCameraTag);
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &first);
    other.transform().SetAsFirstSibling();
    EXPECT_EQ(Camera::Main(), &second) << "a reordered hierarchy is seen at once";
    scene.DestroyImmediate(other);
    EXPECT_EQ(Camera::Main(), &first) << "a destroyed camera drops out";
}

}  // namespace
}  // namespace ks
