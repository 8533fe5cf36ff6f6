// Pointer presses and releases on UI widgets: clicks, pointer-down handlers, which widget is on top,
// and releases that happen somewhere else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/PointerDownHandler.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

namespace ks {
namespace {

// Each test gets its own engine with one scene, one canvas and one button whose clicks are counted
// in clicks. A test moves the static pointer through Press and Release, and each of them runs a
// frame, so the expectations that follow see the outcome of that frame.
class WidgetDispatchTest : public testing::Test {
protected:
    void SetUp() override {
        // The screen size is static and outlives a test, so it is reset before the canvas and its
        // widgets are built.
        Screen::ResetSize();
        engine.AddSystem(&input);
        scene = &engine.CreateEmptyScene("Test");
        canvas = &test::MakeCanvas(*scene);
        button = &test::MakeButton(*scene, *canvas, "Start Button", 100, 100, 200, 100,
                                   clicks);  // [100,300]x[100,200]
    }
    void TearDown() override { engine.RemoveSystem(&input); }

    void Press(Vector2 at) {
        Input::SetPointer(at, true);
        engine.Frame();
    }
    void Release(Vector2 at) {
        Input::SetPointer(at, false);
        engine.Frame();
    }
    void Tap(Vector2 at) {
        Press(at);
        Release(at);
    }

    // Declared before engine so that it is destroyed after it: members go in reverse order, and
    // engine is given a pointer to this system in SetUp.
    InputSystem input;
    Engine engine;
    Scene* scene = nullptr;
    GameObject* canvas = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(WidgetDispatchTest, PressAndReleaseOnAButtonClicksItOnce) {
    Press({150, 150});
    EXPECT_TRUE(button->IsPressed());
    EXPECT_EQ(clicks, 0) << "a click waits for the release";
    // The release point differs from the press point but lies in the same button, so a click does
    // not need the pointer to hold still.
    Release({160, 140});
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button->IsPressed());
    // Further frames with the pointer still up must not repeat the click.
    engine.RunFrames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetDispatchTest, PressOrReleaseOutsideTheButtonDoesNotClick) {
    struct Case {
        const char* name;
        Vector2 press, release;
    };
    // In the last case the two points lie on opposite sides of the button; (400, 150) is within
    // its height but past its right edge at 300.
    const Case cases[] = {
        {"released outside", {150, 150}, {500, 500}},
        {"pressed outside", {500, 500}, {150, 150}},
        {"pressed and released outside", {50, 50}, {400, 150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share the fixture's button and counter, so each starts from zero.
        clicks = 0;
        Press(c.press);
        Release(c.release);
        EXPECT_EQ(clicks, 0);
        EXPECT_FALSE(button->IsPressed());
    }
}

TEST_F(WidgetDispatchTest, TheWidgetOnTopTakesThePress) {
    struct Case {
        const char* name;
        // Runs after both buttons exist and before the tap.
        std::function<void(GameObject& top, GameObject& lower)> setup;
        int lowerClicks, topClicks;
    };
    // The numbers are the lower button's clicks, then the top one's. A pair 0, 0 means that the
    // top widget took the press without clicking, which differs from letting it through (1, 0).
    const Case cases[] = {
        {"later sibling is on top", [](GameObject&, GameObject&) {}, 0, 1},
        {"a child is on top of its parent",
         [](GameObject& top, GameObject& lower) { top.transform().SetParent(&lower.transform()); }, 0, 1},
        {"a graphic that is no raycast target lets the press through",
         [](GameObject& top, GameObject&) { top.GetComponent<Image>()->raycastTarget = false; }, 1, 0},
        {"an inactive widget takes nothing", [](GameObject& top, GameObject&) { top.SetActive(false); }, 1,
         0},
        {"a disabled image takes nothing",
         [](GameObject& top, GameObject&) { top.GetComponent<Image>()->SetEnabled(false); }, 1, 0},
        {"a button that is not interactable still covers the one below",
         [](GameObject& top, GameObject&) { top.GetComponent<Button>()->interactable = false; }, 0, 0},
        {"a disabled button still covers the one below",
         [](GameObject& top, GameObject&) { top.GetComponent<Button>()->SetEnabled(false); }, 0, 0},
        {"a faded-out image still takes hits",
         [](GameObject& top, GameObject&) { top.GetComponent<Image>()->SetAlpha(0.f); }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case keeps changes such as SetParent or SetActive from reaching the
        // next one.
        Scene& s = engine.CreateEmptyScene("Case");
        GameObject& cv = test::MakeCanvas(s);
        int lowerClicks = 0;
        int topClicks = 0;
        Button& lower = test::MakeButton(s, cv, "Lower", 0, 0, 400, 400, lowerClicks);
        // Lower covers [0,400] and Top [100,500] on both axes, so the tap at (200, 200) falls
        // inside both.
        Button& top = test::MakeButton(s, cv, "Top", 100, 100, 400, 400, topClicks);
        c.setup(top.gameObject(), lower.gameObject());
        Tap({200, 200});
        EXPECT_EQ(lowerClicks, c.lowerClicks);
        EXPECT_EQ(topClicks, c.topClicks);
    }
}

TEST_F(WidgetDispatchTest, CanvasSortingOrderBeatsHierarchyOrder) {
    // This canvas is created after the fixture's, so creation order alone would put it on top; the
    // sorting order of -1 puts it below.
    GameObject& under = test::MakeCanvas(*scene, "Under", -1);
    int underClicks = 0;
    test::MakeButton(*scene, under, "Back Button", 0, 0, 1080, 1920, underClicks);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "the later canvas has the lower sorting order";
    EXPECT_EQ(underClicks, 0);
    // The fixture's button does not reach (700, 700), so here the tap lands on the large button of
    // the lower canvas.
    Tap({700, 700});
    EXPECT_EQ(underClicks, 1);
}

TEST_F(WidgetDispatchTest, LabelOnAButtonPassesTheClickToTheButton) {
    // The label has the button's full size of 200 by 100, so the tap at (150, 150) falls on it
    // too.
    GameObject& label = test::MakeWidget(*scene, button->gameObject(), "Label", 0, 0, 200, 100);
    label.AddComponent<Text>().text = "START";
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetDispatchTest, PointerDownHandlerActsAtThePress) {
    GameObject& fire = test::MakeWidget(*scene, *canvas, "Fire Button", 700, 100, 200, 200);
    int downs = 0;
    fire.AddComponent<PointerDownHandler>().onPointerDown.AddListener([&downs] { ++downs; });
    Press({800, 200});
    EXPECT_EQ(downs, 1);
    Release({800, 200});
    // Neither the release before this nor a tap that misses both widgets may add to downs.
    Tap({10, 10});
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(clicks, 0);
}

// Records the widget events it hears.
class WidgetProbe : public Component, public IPointerDownReceiver, public IPointerUpReceiver {
public:
    std::vector<std::string> heard;
    void OnWidgetPointerDown(const PointerEvent& e) override { heard.push_back("down " + Where(e.position)); }
    void OnWidgetPointerUp(const PointerEvent& e) override { heard.push_back("up " + Where(e.position)); }

private:
    // Keeps only x, cut to a whole number, so the positions in a test need different x values to
    // be told apart.
    static std::string Where(Vector2 p) { return std::to_string(static_cast<int>(p.x)); }
};

TEST_F(WidgetDispatchTest, ReleaseGoesToThePressedWidgetWhereverThePointerIs) {
    // The probe sits on the same object as the Button, so it hears the events of the widget that
    // was pressed.
    WidgetProbe& probe = button->gameObject().AddComponent<WidgetProbe>();
    Press({150, 150});
    Input::MovePointer({900, 900});
    engine.Frame();
    Release({1000, 1000});
    // The up event carries the position of the release, not of the press, and the move in between
    // adds no entry.
    EXPECT_EQ(probe.heard, (std::vector<std::string>{"down 150", "up 1000"}));
    EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetDispatchTest, ButtonDestroyedByItsOwnClickIsFine) {
    // The listener destroys the button while its click is still being delivered. After the tap the
    // button pointer must not be used, so the checks go through scene and clicks.
    button->onClick.AddListener([this] { Destroy(button->gameObject()); });
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->Find("Start Button"), nullptr);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetDispatchTest, ButtonClickedFromCodeRespectsItsState) {
    button->Click();
    EXPECT_EQ(clicks, 1);
    button->interactable = false;
    button->Click();
    // Made interactable again so that only the inactive object can stop the next Click.
    button->interactable = true;
    button->gameObject().SetActive(false);
    button->Click();
    EXPECT_EQ(clicks, 1);
}

TEST_F(WidgetDispatchTest, HitTestingFollowsTheScreenSize) {
    Screen::SetSize(540, 960);  // the canvas scales by one half
    // At half scale the button covers [50,150]x[50,100] on screen, so (75, 75) maps to (150, 150)
    // in reference pixels and hits it.
    Tap({75, 75});
    EXPECT_EQ(clicks, 1);
    Tap({150, 150});
    EXPECT_EQ(clicks, 1) << "(150, 150) on this screen is (300, 300) in reference pixels";
    Screen::ResetSize();
}

}  // namespace
}  // namespace ks
