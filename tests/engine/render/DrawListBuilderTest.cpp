// What the draw list holds for a scene: views in depth order with the shapes of their layers, shapes
// placed as their renderers say, and the UI in drawing order at the rectangles the layout gives.
#include <gtest/gtest.h>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ks::test {
namespace {

// Each test sets up a small scene, calls Build() and inspects the resulting list without drawing
// anything. Shapes end up in one view per enabled camera, split into solid and translucent batches
// and then by mesh, while UI goes into one flat sequence whose order is the drawing order. The
// same builder and list serve every Build() of a test, so a second call replaces what the first
// produced, and values to be compared across builds must be copied out.
class DrawListBuilderTest : public testing::Test {
protected:
    void SetUp() override { Screen::SetSize(1080, 1920); }
    void TearDown() override { Screen::ResetSize(); }

    Camera& AddCamera(const std::string& name, float depth, int mask = Layers::kEverything) {
        GameObject& object = scene.CreateGameObject(name);
        object.transform().SetPosition(Vector3(0, 0, -10));
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = depth;
        camera.cullingMask = mask;
        return camera;
    }
    ShapeRenderer& AddShape(const std::string& name, ShapePrimitive primitive, Transform* parent = nullptr) {
        GameObject& object = scene.CreateGameObject(name, parent);
        ShapeRenderer& shape = object.AddComponent<ShapeRenderer>();
        shape.primitive = primitive;
        return shape;
    }
    const DrawList& Build() {
        builder.Build(scene, list);
        return list;
    }

    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Draw");
    DrawListBuilder builder;
    DrawList list;
};

TEST_F(DrawListBuilderTest, ViewsComeInDepthOrderWithTheShapesOfTheirLayers) {
    // Added in the opposite order to their depths, so views left in creation order would fail.
    AddCamera("Preview", 2.f, 1 << Layers::kUI);
    AddCamera("Main", 0.f);
    AddShape("Street", ShapePrimitive::Box);
    AddShape("Gun", ShapePrimitive::Box).gameObject().SetLayer(Layers::kUI);
    Build();
    ASSERT_EQ(list.viewCount, 2u);
    EXPECT_EQ(list.views[0].solid.Count(), 2u) << "the main camera renders every layer";
    EXPECT_EQ(list.views[1].solid.Count(), 1u) << "the preview renders only \"UI\"";
    EXPECT_EQ(list.width, 1080);
    EXPECT_EQ(list.height, 1920);
}

TEST_F(DrawListBuilderTest, SwitchedOffThingsAreNotDrawn) {
    AddCamera("Main", 0.f);
    AddCamera("Off", 1.f).SetEnabled(false);
    AddShape("Shown", ShapePrimitive::Box);
    AddShape("Disabled", ShapePrimitive::Box).SetEnabled(false);
    ShapeRenderer& parent = AddShape("Hidden Parent", ShapePrimitive::Box);
    AddShape("Child Of Hidden", ShapePrimitive::Sphere, &parent.transform());
    // Only the parent is switched off. The child is still active itself and must vanish because of
    // its parent.
    parent.gameObject().SetActive(false);
    // Full transparency leaves a shape out altogether, where partial transparency would move it to
    // the translucent batch.
    AddShape("Invisible", ShapePrimitive::Box).color.a = 0.f;
    Build();
    ASSERT_EQ(list.viewCount, 1u) << "a disabled camera draws nothing";
    EXPECT_EQ(list.views[0].solid.Count(), 1u);
}

TEST_F(DrawListBuilderTest, AShapeIsPlacedByItsObjectCentreAndSize) {
    AddCamera("Main", 0.f);
    GameObject& body = scene.CreateGameObject("Body");
    body.transform().SetPosition(Vector3(1, 2, 3));
    body.transform().SetLocalScale(Vector3(2, 2, 2));
    // Turn, scale, offset and unequal sides are combined so that steps applied in the wrong order
    // move the corner.
    body.transform().SetLocalEulerAngles(Vector3(0, 90, 0));
    ShapeRenderer& box = AddShape("Box", ShapePrimitive::Box, &body.transform());
    box.center = Vector3(0, 0, 1);
    box.size = Vector3(0.5f, 1, 3);
    Build();
    const auto& boxes = list.views[0].solid.byMesh[static_cast<size_t>(MeshKind::Box)];
    ASSERT_EQ(boxes.size(), 1u);
    // The unit box's corner (0.5, 0.5, 0.5) lands where the transform puts the shape's corner.
    const Vector3 expected = box.transform().TransformPoint(box.center + Vector3(0.25f, 0.5f, 1.5f));
    // The unit mesh spans -0.5 to 0.5, so its corner must land on center + size / 2 = (0.25, 0.5,
    // 2.5). The body's scale makes that (0.5, 1, 5), before its turn and its move by (1, 2, 3).
    const Vector3 got = boxes[0].model.MultiplyPoint3x4(Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(got.x, expected.x, 1e-4f);
    EXPECT_NEAR(got.y, expected.y, 1e-4f);
    EXPECT_NEAR(got.z, expected.z, 1e-4f);
}

TEST_F(DrawListBuilderTest, PrimitivesMapOntoTheirMeshes) {
    struct Case {
        const char* name;
        ShapePrimitive primitive;
        Vector3 size;
        int boxes, spheres, cylinders, planes;
    };
    // The four numbers are the instances expected per mesh, so a shape put under the wrong mesh
    // fails twice. A capsule's size includes its round ends: length 2 and width 0.5 leave a body
    // of 1.5, while length 0.5 and width 1 leave none.
    const Case cases[] = {
        {"box", ShapePrimitive::Box, {1, 1, 1}, 1, 0, 0, 0},
        {"sphere", ShapePrimitive::Sphere, {1, 1, 1}, 0, 1, 0, 0},
        {"cylinder", ShapePrimitive::Cylinder, {1, 2, 1}, 0, 0, 1, 0},
        {"plane", ShapePrimitive::Plane, {4, 1, 4}, 0, 0, 0, 1},
        {"capsule: a body and two round ends", ShapePrimitive::Capsule, {0.5f, 2, 0.5f}, 0, 2, 1, 0},
        {"capsule shorter than wide: ends only", ShapePrimitive::Capsule, {1, 0.5f, 1}, 0, 2, 0, 0},
    };
    AddCamera("Main", 0.f);
    for (const Case& c : cases) {
        ShapeRenderer& shape = AddShape(c.name, c.primitive);
        shape.size = c.size;
        Build();
        const ShapeBatches& b = list.views[0].solid;
        EXPECT_EQ(b.byMesh[static_cast<size_t>(MeshKind::Box)].size(), static_cast<size_t>(c.boxes))
            << c.name;
        EXPECT_EQ(b.byMesh[static_cast<size_t>(MeshKind::Sphere)].size(), static_cast<size_t>(c.spheres))
            << c.name;
        EXPECT_EQ(b.byMesh[static_cast<size_t>(MeshKind::Cylinder)].size(), static_cast<size_t>(c.cylinders))
            << c.name;
        EXPECT_EQ(b.byMesh[static_cast<size_t>(MeshKind::Plane)].size(), static_cast<size_t>(c.planes))
            << c.name;
        // Removed at once, so that the next case's build counts its own shape alone.
        DestroyImmediate(shape.gameObject());
    }
}

TEST_F(DrawListBuilderTest, ACapsuleSpansItsLengthEndToEnd) {
    AddCamera("Main", 0.f);
    AddShape("Pill", ShapePrimitive::Capsule).size = Vector3(0.5f, 2.f, 0.5f);
    Build();
    const auto& ends = list.views[0].solid.byMesh[static_cast<size_t>(MeshKind::Sphere)];
    ASSERT_EQ(ends.size(), 2u);
    // Start values well outside the capsule, so the first end replaces both, and the order of the
    // two ends does not matter.
    float top = -10.f, bottom = 10.f;
    for (const ShapeInstance& end : ends) {
        // The sphere mesh has its poles at y 0.5 and -0.5. Ends of diameter 0.5 must be centred at
        // 0.75 and -0.75 for the whole capsule to reach from 1 to -1.
        top = std::fmax(top, end.model.MultiplyPoint3x4(Vector3(0, 0.5f, 0)).y);
        bottom = std::fmin(bottom, end.model.MultiplyPoint3x4(Vector3(0, -0.5f, 0)).y);
    }
    EXPECT_NEAR(top, 1.f, 1e-5f);
    EXPECT_NEAR(bottom, -1.f, 1e-5f);
}

TEST_F(DrawListBuilderTest, TranslucentShapesAreKeptApart) {
    AddCamera("Main", 0.f);
    // An alpha of 0.9 already counts as translucent. Blended shapes are kept apart because they
    // mix with what is behind them, which must be drawn first.
    AddShape("Trail", ShapePrimitive::Box).color = Color(1, 1, 0.5f, 0.9f);
    AddShape("Bullet", ShapePrimitive::Sphere).color = Color(1, 0.8f, 0.1f, 1);
    Build();
    EXPECT_EQ(list.views[0].solid.Count(), 1u);
    EXPECT_EQ(list.views[0].translucent.Count(), 1u);
}

TEST_F(DrawListBuilderTest, ScreenWidgetsKeepTheirRectanglesScalesAndOrder) {
    // The canvas with the higher sorting order is created first, so creation order alone would
    // give the wrong result.
    GameObject& front = MakeCanvas(scene, "Front", 5);
    GameObject& back = MakeCanvas(scene, "Back", 0);
    GameObject& button = MakeWidget(scene, front, "Button", 100, 200, 300, 100);
    button.transform().SetLocalScale(Vector3(0.5f, 0.5f, 1));  // half-way through a pop-up
    GameObject& label = scene.CreateGameObject("Label", &button.transform());
    label.AddComponent<RectTransform>().StretchToParent();
    Text& text = label.AddComponent<Text>();
    text.text = "GO";
    text.fontSize = 40;
    MakeWidget(scene, back, "Backdrop", 0, 0, 1080, 1920).GetComponent<Image>()->color = Color(0, 0, 0, 0.5f);
    Build();
    // One command each for the backdrop, the button and its label, the label following the button
    // it lies on.
    ASSERT_EQ(list.ui.size(), 3u);
    EXPECT_EQ(list.ui[0].color.a, 0.5f) << "the lower sorting order draws first";
    // Corner 0 is the lower left and corner 2 the one opposite. They are compared with the
    // layout's own rectangle, which includes the button's scale.
    const Rect r = button.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(list.ui[1].corners[0].x, r.xMin);
    EXPECT_FLOAT_EQ(list.ui[1].corners[0].y, r.yMin);
    EXPECT_FLOAT_EQ(list.ui[1].corners[2].x, r.xMax);
    EXPECT_FLOAT_EQ(list.ui[1].corners[2].y, r.yMax);
    ASSERT_EQ(list.ui[2].kind, UiCommandKind::Label);
    EXPECT_EQ(list.TextOf(list.ui[2]), "GO");
    // 40 * 0.5 = 20: the label has no scale of its own, so the factor comes from its parent.
    EXPECT_FLOAT_EQ(list.ui[2].fontPixels, 20.f) << "the label shrinks with its button's scale";
}

TEST_F(DrawListBuilderTest, APressedButtonIsDarkenedUntilReleased) {
    GameObject& canvas = MakeCanvas(scene);
    int clicks = 0;
    Button& button = MakeButton(scene, canvas, "Start", 0, 0, 200, 100, clicks);
    Build();
    // Copied as a number, since the next Build() overwrites the list.
    const float released = list.ui[0].color.r;
    // The handlers are called directly, so the test needs neither Input nor a hit test.
    button.OnWidgetPointerDown(PointerEvent{});
    Build();
    EXPECT_LT(list.ui[0].color.r, released);
    button.OnWidgetPointerUp(PointerEvent{});
    Build();
    EXPECT_FLOAT_EQ(list.ui[0].color.r, released);
}

TEST_F(DrawListBuilderTest, FilledImagesDrawOnlyTheirFill) {
    GameObject& canvas = MakeCanvas(scene);
    Image& bar = *MakeWidget(scene, canvas, "Health", 100, 100, 400, 50).GetComponent<Image>();
    bar.imageType = ImageType::Filled;
    bar.fillAmount = 0.25f;
    Build();
    ASSERT_EQ(list.ui.size(), 1u);
    // The canvas matches the screen here, so a quarter of the 400 wide bar is 100 pixels.
    EXPECT_FLOAT_EQ(list.ui[0].corners[1].x - list.ui[0].corners[0].x, 100.f);
    bar.fillMethod = FillMethod::Radial360;
    Build();
    ASSERT_EQ(list.ui.size(), 1u);
    EXPECT_EQ(list.ui[0].kind, UiCommandKind::Fan);
    // Three points are the fewest that enclose an area.
    EXPECT_GE(list.ui[0].count, 3u);
    bar.fillAmount = 0.f;
    Build();
    EXPECT_TRUE(list.ui.empty()) << "an empty fill draws nothing";
}

TEST_F(DrawListBuilderTest, WorldCanvasesAreProjectedThroughTheirCameraBeforeTheScreenUi) {
    Camera& camera = AddCamera("Main", 0.f);
    GameObject& number = scene.CreateGameObject("Damage Number");
    number.transform().SetPosition(Vector3(1, 2, 5));
    // World-space sizes are in world units, so this canvas is 2 wide and 1 tall, and the font size
    // below is measured the same way.
    number.AddComponent<RectTransform>().sizeDelta = Vector2(2, 1);
    number.AddComponent<Canvas>().renderMode = CanvasRenderMode::WorldSpace;
    GameObject& label = scene.CreateGameObject("Text", &number.transform());
    label.AddComponent<RectTransform>().StretchToParent();
    Text& text = label.AddComponent<Text>();
    text.text = "35";
    text.fontSize = 1;
    MakeWidget(scene, MakeCanvas(scene), "Hud", 0, 0, 100, 100);
    Build();
    ASSERT_EQ(list.ui.size(), 2u);
    ASSERT_EQ(list.ui[0].kind, UiCommandKind::Label) << "world-space UI lies under the screen's";
    const UiCommand& c = list.ui[0];
    const Vector3 centre = camera.WorldToScreenPoint(Vector3(1, 2, 5));
    // The average of two opposite corners is the rectangle's middle, which must fall where the
    // camera projects the canvas's position.
    EXPECT_NEAR((c.corners[0].x + c.corners[2].x) * 0.5f, centre.x, 0.01f);
    EXPECT_NEAR((c.corners[0].y + c.corners[2].y) * 0.5f, centre.y, 0.01f);
    // Two points one unit apart in height, at the canvas's own depth, give the pixels per unit
    // there. Perspective makes this number differ with depth.
    const float metre =
        camera.WorldToScreenPoint(Vector3(1, 2.5f, 5)).y - camera.WorldToScreenPoint(Vector3(1, 1.5f, 5)).y;
    EXPECT_NEAR(c.fontPixels, metre, 0.01f) << "a text of size 1 is a metre tall";

    number.transform().SetPosition(Vector3(0, 0, -20));  // behind the camera
    Build();
    // Only the Hud is left. The camera stands at z -10, and projecting a point behind it would
    // give a mirrored position on the screen, so such a canvas has to be dropped beforehand.
    ASSERT_EQ(list.ui.size(), 1u) << "a canvas behind every camera is not drawn";
}

TEST_F(DrawListBuilderTest, RebuildingKeepsTheStorage) {
    AddCamera("Main", 0.f);
    for (int i = 0; i < 50; ++i) AddShape("Shape " + std::to_string(i), ShapePrimitive::Box);
    Build();
    // The address of the first instance stays the same only if the second build refills the array
    // without allocating a new one.
    const ShapeInstance* storage = list.views[0].solid.byMesh[0].data();
    Build();
    EXPECT_EQ(list.views[0].solid.byMesh[0].data(), storage) << "a steady scene reuses the instance arrays";
    // Still 50 and not 100: the second build replaces the instances and does not append to them.
    EXPECT_EQ(list.views[0].solid.Count(), 50u);
}

}  // namespace
}  // namespace ks::test
