// Rectangles: anchors, pivots, offsets and scales in reference pixels, canvas scaling to the screen, and
// the drawing order of canvases and widgets.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRaycast.h"
#include "tests/engine/ui/UiFixture.h"

namespace ks {
namespace {

// Allows 0.001 on each edge because the rectangles come out of float arithmetic with anchors and
// scales.
void ExpectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.xMin, expected.xMin, 1e-3f);
    EXPECT_NEAR(actual.yMin, expected.yMin, 1e-3f);
    EXPECT_NEAR(actual.xMax, expected.xMax, 1e-3f);
    EXPECT_NEAR(actual.yMax, expected.yMax, 1e-3f);
}

class UiLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        // The screen size is shared static state, not part of the engine, so it is reset before
        // the canvas is made and again in TearDown. Otherwise a test that changes it would alter
        // the next.
        Screen::ResetSize();
        scene = &engine.CreateEmptyScene("Test");
        canvas = &test::MakeCanvas(*scene);
        panel =
            &test::MakeWidget(*scene, *canvas, "Panel", 100.f, 200.f, 400.f, 400.f);  // [100,500] x [200,600]
    }
    void TearDown() override { Screen::ResetSize(); }

    Engine engine;
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
};

// The size is the anchor span times the parent's size plus sizeDelta. With margins that is 400 -
// 20 = 380 by 400 - 40 = 360, centred on (300, 400), which gives [110, 490] x [220, 580].
TEST_F(UiLayoutTest, ChildRectanglesFollowAnchorsPivotOffsetAndScale) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        // Applied about the pivot after the size is known. In the last case the pivot is on the
        // left edge at x = 100, so a width of 200 * 0.25 = 50 reaches to 150 and the left edge
        // stays put.
        Vector3 scale;
        // In canvas coordinates, in the order xMin, yMin, xMax, yMax, and not relative to the
        // panel.
        Rect expected;
    };
    const Vector3 one = Vector3::One();
    const Case cases[] = {
        {"centred fixed size",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 50},
         one,
         {250, 375, 350, 425}},
        {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, one, {110, 220, 490, 580}},
        {"pinned to the top right", {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {50, 50}, one, {440, 540, 490, 590}},
        {"stretched across, raised",
         {0, .5f},
         {1, .5f},
         {.5f, .5f},
         {0, 20},
         {0, 30},
         one,
         {100, 405, 500, 435}},
        {"scaled about its pivot",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {0, 0},
         {100, 100},
         {0.5f, 2.f, 1.f},
         {275, 300, 325, 500}},
        {"grown from the left",
         {0, 0},
         {0, 1},
         {0, .5f},
         {0, 0},
         {200, 0},
         {0.25f, 1.f, 1.f},
         {100, 200, 150, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Children pile up under the same panel from case to case, which is harmless because a
        // rectangle depends on its parents and not on its siblings.
        GameObject& child = scene->CreateGameObject(c.name, &panel->transform());
        RectTransform& rect = child.AddComponent<RectTransform>();
        rect.anchorMin = c.anchorMin;
        rect.anchorMax = c.anchorMax;
        rect.pivot = c.pivot;
        rect.anchoredPosition = c.anchoredPosition;
        rect.sizeDelta = c.sizeDelta;
        child.transform().SetLocalScale(c.scale);
        ExpectRect(rect.CanvasRect(), c.expected);
    }
}

TEST_F(UiLayoutTest, ParentScaleAndPlainObjectsBetweenRectangles) {
    GameObject& holder = scene->CreateGameObject("Holder", &panel->transform());  // no RectTransform
    GameObject& child = test::MakeWidget(*scene, holder, "Child", 0.f, 0.f, 100.f, 100.f);
    {
        SCOPED_TRACE("a plain object passes its parent's rectangle on");
        ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), {100, 200, 200, 300});
    }
    panel->transform().SetLocalScale(Vector3(0.5f, 0.5f, 1.f));  // panel pivot is its bottom-left corner
    // The panel's scale shrinks the child towards the panel's pivot at (100, 200): its 100 pixels
    // become 50 on each axis.
    ExpectRect(child.GetComponent<RectTransform>()->CanvasRect(), {100, 200, 150, 250});
    panel->transform().SetLocalScale(Vector3::Zero());
    // The rectangle has collapsed onto (100, 200), the very point asked about, so a test that
    // merely included the edges would wrongly find it inside.
    EXPECT_FALSE(child.GetComponent<RectTransform>()->CanvasRect().Contains(Vector2(100, 200)))
        << "a rectangle scaled to nothing contains no point";
}

TEST_F(UiLayoutTest, CanvasScalesReferencePixelsToTheScreen) {
    struct Case {
        int width, height;
        // 0 scales by the width alone, 1 by the height alone, and values between blend the two.
        float match;
        float scale;
    };
    // A 1080 x 1080 screen has a width ratio of 1 and a height ratio of 1080 / 1920 = 0.5625.
    // Matched at 0.5 the result is their geometric mean, sqrt(0.5625) = 0.75, not the average
    // 0.78125.
    const Case cases[] = {
        {1080, 1920, 0.f, 1.f},     {540, 960, 0.f, 0.5f},     {1080, 1080, 0.f, 1.f},
        {1080, 1080, 1.f, 0.5625f}, {1080, 1080, 0.5f, 0.75f}, {2160, 3840, 1.f, 2.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        Canvas& cv = *canvas->GetComponent<Canvas>();
        cv.matchWidthOrHeight = c.match;
        EXPECT_NEAR(cv.ScaleFactor(), c.scale, 1e-5f);
        // The canvas size is in reference pixels, so it grows as the scale falls: at 0.5625 it is
        // 1080 / 0.5625 = 1920 wide.
        EXPECT_NEAR(cv.Size().x * c.scale, static_cast<float>(c.width), 1e-2f)
            << "the canvas covers the screen";
        // The same panel in screen pixels: its reference edges 100, 200, 500 and 600 times the
        // scale.
        const Rect screen = panel->GetComponent<RectTransform>()->ScreenRect();
        ExpectRect(screen, {100 * c.scale, 200 * c.scale, 500 * c.scale, 600 * c.scale});
    }
}

// Canvases go by sorting order, and within a canvas a parent comes before its children and a whole
// subtree before the next sibling. That puts Label, a child of Panel, ahead of Button, which is
// Panel's sibling.
TEST_F(UiLayoutTest, DrawOrderIsSortingOrderThenHierarchy) {
    GameObject& label = scene->CreateGameObject("Label", &panel->transform());
    label.AddComponent<RectTransform>();
    label.AddComponent<Text>().text = "Lv. 7";
    test::MakeWidget(*scene, *canvas, "Button", 0, 0, 10, 10);
    // Two ways to be left out of the list: an inactive object here, and an active one whose
    // graphic is disabled on the next line.
    test::MakeWidget(*scene, *panel, "Hidden", 0, 0, 10, 10).SetActive(false);
    test::MakeWidget(*scene, *panel, "Disabled", 0, 0, 10, 10).GetComponent<Image>()->SetEnabled(false);
    // Made after the first canvas but sorted below it by its order of -1, so creation order cannot
    // explain the result.
    GameObject& back = test::MakeCanvas(*scene, "Background", -1);
    test::MakeWidget(*scene, back, "Sky", 0, 0, 1080, 1920);
    GameObject& popup = test::MakeCanvas(*scene, "Popup", 5);
    test::MakeWidget(*scene, popup, "Win Panel", 0, 0, 10, 10);
    GameObject& world = test::MakeCanvas(*scene, "Damage Numbers");
    // A world-space canvas is not part of the screen's draw list, so Number must not appear
    // although it is active and enabled.
    world.GetComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
    test::MakeWidget(*scene, world, "Number", 0, 0, 1, 1);

    std::vector<UiDrawItem> items;
    UiRaycast::CollectDrawList(*scene, items);
    std::vector<std::string> names;
    for (const UiDrawItem& item : items) names.push_back(item.graphic->Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Sky", "Panel", "Label", "Button", "Win Panel"}));
    // Stops the test if the count is wrong, before items[1] is read.
    ASSERT_EQ(items.size(), 5u);
    ExpectRect(items[1].screenRect, {100, 200, 500, 600});
}

}  // namespace
}  // namespace ks
