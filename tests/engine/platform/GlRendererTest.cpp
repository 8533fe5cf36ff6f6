// Frames drawn with OpenGL in a hidden window under SDL's offscreen driver, read back pixel by pixel.
// Skipped, with the reason, where the machine cannot make a GL 3.3 context that way.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/platform/GlRenderer.h"
#include "engine/platform/Window.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/ShapeRenderer.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Layers.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ks::test {
namespace {

// Each test fills the fixture's scene, and Draw() turns it into a draw list, has the renderer draw
// that list and copies the finished frame into pixels, from which At() picks single points.
// Expected colours that depend on background or light are worked out from the same list, so they
// follow the values the builder filled in. At() and Background() therefore mean something only
// after Draw() has run. Tests use coordinates of a 270 x 480 frame, with (135, 240) as its centre.
struct Pixel {
    int r, g, b;
};

class GlRendererTest : public testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(270, 480);  // small frames keep the software rasteriser quick
        WindowOptions options;
        options.hidden = true;
        options.offscreen = true;
        std::string error, warning;
        window = Window::Open(options, error);
        // A skip inside SetUp leaves it at once and keeps the test body from running, but TearDown
        // still runs, with both pointers null.
        if (!window) GTEST_SKIP() << "no offscreen GL context here: " << error;
        renderer = GlRenderer::Create(error, warning);
        // A fatal failure in SetUp also stops the test body, so no test reaches Draw() with a null
        // renderer.
        ASSERT_NE(renderer, nullptr) << error;
        EXPECT_EQ(warning, "") << "the DejaVuSans font is installed";
    }
    void TearDown() override {
        // The renderer goes first because OpenGL objects can only be deleted while their context
        // exists, and the context came with the window.
        renderer.reset();
        window.reset();
        Screen::ResetSize();
    }

    // The camera stands at z -10 and looks along +z, so a shape at the origin is 10 units ahead.
    Camera& AddCamera(float depth = 0.f, int mask = Layers::kEverything) {
        GameObject& object = scene.CreateGameObject("Camera");
        object.transform().SetPosition(Vector3(0, 0, -10));
        Camera& camera = object.AddComponent<Camera>();
        camera.depth = depth;
        camera.cullingMask = mask;
        return camera;
    }
    ShapeRenderer& AddShape(ShapePrimitive primitive, const Vector3& position, const Vector3& size,
                            const Color& color) {
        GameObject& object = scene.CreateGameObject("Shape");
        object.transform().SetPosition(position);
        ShapeRenderer& shape = object.AddComponent<ShapeRenderer>();
        shape.primitive = primitive;
        shape.size = size;
        shape.color = color;
        return shape;
    }
    void Draw() {
        builder.Build(scene, list);
        std::string error;
        ASSERT_TRUE(renderer->Draw(list, error)) << error;
        renderer->ReadPixels(pixels, width, height);
        // The size is checked because At() computes its offsets from it and the tests' coordinates
        // assume exactly this frame.
        ASSERT_EQ(width, 270);
        ASSERT_EQ(height, 480);
    }
    // The pixel at screen point (x, y), y up as the screen counts.
    Pixel At(int x, int y) const {
        // The first row in the buffer is the top of the frame, so y is flipped, and each pixel
        // takes four bytes, the last of which is not returned. At(5, 5) reads row 480 - 1 - 5 =
        // 474, at byte (474 * 270 + 5) * 4 = 511940. The point must lie inside the frame, as
        // nothing here checks it.
        const size_t i =
            (static_cast<size_t>(height - 1 - y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
        return {pixels[i], pixels[i + 1], pixels[i + 2]};
    }
    // Rounds to nearest instead of truncating: 0.3 gives 76.5 and so 77, where a plain cast would
    // give 76.
    static int Byte(float v) { return static_cast<int>(std::lround(v * 255.f)); }
    Pixel Background() const {
        return {Byte(list.background.r), Byte(list.background.g), Byte(list.background.b)};
    }
    static void ExpectNear(const Pixel& got, const Pixel& want, int tolerance, const std::string& what) {
        EXPECT_NEAR(got.r, want.r, tolerance) << what;
        EXPECT_NEAR(got.g, want.g, tolerance) << what;
        EXPECT_NEAR(got.b, want.b, tolerance) << what;
    }

    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
    Engine engine;
    // Bound from engine, so it has to be declared after it.
    Scene& scene = engine.CreateEmptyScene("Frame");
    DrawListBuilder builder;
    DrawList list;
    std::vector<uint8_t> pixels;
    int width = 0, height = 0;
};

TEST_F(GlRendererTest, ASolidIsLitByTheLightAndTheBackgroundShowsAroundIt) {
    AddCamera();
    const Color red(0.8f, 0.2f, 0.1f, 1.f);
    AddShape(ShapePrimitive::Box, Vector3::Zero(), Vector3(2, 2, 2), red);
    Draw();
    // The face towards the camera has the normal -z.
    const Lighting& light = list.lighting;
    // The light's direction is the way the light travels, so it is negated before the dot product
    // with the face's normal. A face turned away from the light would give a negative value, and
    // fmax leaves it with the ambient part alone.
    const float facing = std::fmax(0.f, Vector3::Dot(Vector3::Back(), -light.direction.Normalized()));
    const float lit = light.ambient + light.diffuse * facing;
    ExpectNear(At(135, 240), {Byte(red.r * lit), Byte(red.g * lit), Byte(red.b * lit)}, 2,
               "the lit front face");
    ExpectNear(At(5, 5), Background(), 1, "a corner shows the background");
}

TEST_F(GlRendererTest, BackFacesAreCulled) {
    AddCamera();
    // The camera sits inside this box: every face it could see turns its back to it.
    AddShape(ShapePrimitive::Box, Vector3(0, 0, -10), Vector3(4, 4, 4), Color(0.1f, 0.9f, 0.1f, 1.f));
    Draw();
    // The box reaches from z -12 to z -8, so without culling the wall two units ahead of the
    // camera could cover the centre in green.
    ExpectNear(At(135, 240), Background(), 1, "the inside of a box is not drawn");
}

TEST_F(GlRendererTest, ALaterCameraDrawsOverTheEarlierOnes) {
    // Each camera renders one layer, so the wall reaches the frame through the first camera only
    // and the preview through the second only.
    AddCamera(0.f, 1 << Layers::kDefault);
    AddCamera(1.f, 1 << Layers::kUI);
    AddShape(ShapePrimitive::Box, Vector3(0, 0, 0), Vector3(8, 8, 1), Color(0.1f, 0.1f, 0.9f, 1.f));
    ShapeRenderer& preview =
        AddShape(ShapePrimitive::Box, Vector3(0, 0, 5), Vector3(1, 1, 1), Color(0.1f, 0.9f, 0.1f, 1.f));
    preview.gameObject().SetLayer(Layers::kUI);
    Draw();
    const Pixel centre = At(135, 240);
    // The wall's front is at z -0.5 and the preview's at z 4.5, so with the wall's depth still
    // stored the preview would fail the depth test. Green is nine times blue on the preview and
    // the reverse on the wall, so the ratio tells them apart whatever the light.
    EXPECT_GT(centre.g, 2 * centre.b)
        << "the preview's box behind the wall still shows: depth is cleared between cameras";
}

TEST_F(GlRendererTest, SmallFastShapesAndTranslucentTrailsShow) {
    Camera& camera = AddCamera();
    // A bullet as the bundled one is, 6 cm wide, 30 m away: under a pixel of this small frame.
    AddShape(ShapePrimitive::Sphere, Vector3(0, 0, 20), Vector3(0.06f, 0.06f, 0.06f),
             Color(1.f, 0.85f, 0.1f, 1.f));
    AddShape(ShapePrimitive::Box, Vector3(-1.5f, 0, 0), Vector3(1, 1, 1), Color(1.f, 1.f, 1.f, 0.5f));
    Draw();
    const Vector3 bullet = camera.WorldToScreenPoint(Vector3(0, 0, 20));
    int yellow = 0;
    // A shape this small may land in a pixel beside the truncated projected point, so a 5 x 5
    // block around it is searched.
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            const Pixel p = At(static_cast<int>(bullet.x) + dx, static_cast<int>(bullet.y) + dy);
            // Yellow is high in red and low in blue, so both must differ from the background in
            // the right direction, by more than rounding could explain.
            if (p.r > Background().r + 20 && p.b < Background().b - 20) ++yellow;
        }
    EXPECT_GT(yellow, 0) << "the bullet covers a pixel";
    // The box is one unit deep, so z -0.5 is the middle of the face towards the camera.
    const Vector3 trail = camera.WorldToScreenPoint(Vector3(-1.5f, 0, -0.5f));
    const Pixel blended = At(static_cast<int>(trail.x), static_cast<int>(trail.y));
    EXPECT_GT(blended.r, Background().r) << "half of a white box over the sky";
    EXPECT_LT(blended.r, 250) << "but the sky shows through";
}

TEST_F(GlRendererTest, ScreenImagesFillsAndLabelsDrawWhereTheLayoutPutsThem) {
    GameObject& canvas = MakeCanvas(scene);
    // The canvas scales its 1080 x 1920 reference pixels to the 270 x 480 screen: a quarter.
    Image& panel = *MakeWidget(scene, canvas, "Panel", 80, 400, 400, 400).GetComponent<Image>();
    // A quarter of the reference rectangle puts the panel at x 20 to 120 and y 100 to 200, so (70,
    // 150) is its middle and (15, 150) lies five pixels to its left.
    panel.color = Color(0.2f, 0.75f, 0.3f, 1.f);
    Image& timer = *MakeWidget(scene, canvas, "Timer", 600, 400, 400, 400).GetComponent<Image>();
    timer.color = Color(1.f, 1.f, 1.f, 1.f);
    // The timer covers x 150 to 250 and y 100 to 200, with its centre at (200, 150). The three
    // points checked below fall in its top-right quarter, its top-left quarter and its lower half.
    timer.imageType = ImageType::Filled;
    timer.fillMethod = FillMethod::Radial360;
    timer.fillOrigin = 2;  // from the top, clockwise: a quarter is the top-right quadrant
    timer.fillAmount = 0.25f;
    GameObject& label = scene.CreateGameObject("Label", &canvas.transform());
    RectTransform& labelRect = label.AddComponent<RectTransform>();
    // With anchors and pivot all at (0, 0), the position is that of the label's lower left corner,
    // measured from the canvas's lower left corner.
    labelRect.anchorMin = labelRect.anchorMax = labelRect.pivot = Vector2(0, 0);
    labelRect.anchoredPosition = Vector2(80, 1200);
    labelRect.sizeDelta = Vector2(900, 300);
    Text& text = label.AddComponent<Text>();
    text.text = "WWWW";
    text.fontSize = 200;
    text.color = Color(0.f, 0.f, 0.f, 1.f);
    Draw();
    // The panel's colour times 255, rounded, with no lighting applied: 0.2 gives 51, 0.75 gives
    // 191 and 0.3 gives 77.
    ExpectNear(At(70, 150), {51, 191, 77}, 1, "inside the panel");
    ExpectNear(At(15, 150), Background(), 1, "left of the panel");
    ExpectNear(At(225, 175), {255, 255, 255}, 1, "the filled quarter of the timer");
    ExpectNear(At(175, 175), Background(), 1, "the empty top-left quarter");
    ExpectNear(At(200, 110), Background(), 1, "the empty lower half");
    int dark = 0;
    // The loops cover the label's rectangle at a quarter of its size: x 80 to 980 becomes 20 to
    // 245, and y 1200 to 1500 becomes 300 to 375.
    for (int y = 300; y < 375; ++y)
        for (int x = 20; x < 245; ++x)
            if (At(x, y).r < 40) ++dark;
    EXPECT_GT(dark, 500) << "the label's glyphs are drawn in its rectangle";
}

}  // namespace
}  // namespace ks::test
