// The game in its window: frames of the scene "Main" written as screenshots by a headless run (the merge
// screen at load, the win panel after a won level), checked at the rectangles the layout gives; and the
// mouse, through SDL's event queue, pressing the start button as a finger would.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "app/GameRegistration.h"
#include "engine/camera/Screen.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScreenPoints.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowInput.h"
#include "engine/runner/GameRunner.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GameFixture.h"
#include "tests/support/ScenarioFolder.h"

namespace ks {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
};

struct Image {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;

    static Image Load(const fs::path& path) {
        Image image;
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &image.width, &image.height, &channels, 4);
        if (data) {
            image.rgba.assign(
                data, data + static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4);
            stbi_image_free(data);
        }
        return image;
    }
    // The pixel at a screen point (x right, y up, as the game counts).
    Pixel At(float x, float y) const {
        const size_t i = (static_cast<size_t>(height - 1 - static_cast<int>(y)) * static_cast<size_t>(width) +
                          static_cast<size_t>(x)) *
                         4;
        return {rgba[i], rgba[i + 1], rgba[i + 2]};
    }
    size_t Colours() const {
        std::set<uint32_t> seen;
        for (size_t i = 0; i < rgba.size(); i += 4)
            seen.insert(uint32_t{rgba[i]} << 16 | uint32_t{rgba[i + 1]} << 8 | rgba[i + 2]);
        return seen.size();
    }
    // How many pixels of a rectangle (screen pixels) are near white.
    int WhiteIn(const Rect& r) const {
        int n = 0;
        for (int y = static_cast<int>(r.yMin); y < static_cast<int>(r.yMax); ++y)
            for (int x = static_cast<int>(r.xMin); x < static_cast<int>(r.xMax); ++x) {
                const Pixel p = At(static_cast<float>(x), static_cast<float>(y));
                if (p.r > 230 && p.g > 230 && p.b > 230) ++n;
            }
        return n;
    }
};

void ExpectNear(const Pixel& got, const Pixel& want, int tolerance, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

// Whether SDL's offscreen driver gives a GL 3.3 context here; the reason when it does not.
std::string OffscreenUnavailable() {
    WindowOptions options;
    options.hidden = true;
    options.offscreen = true;
    std::string error;
    return Window::Open(options, error) ? "" : error;
}

class WindowScreenshotTest : public testing::Test {
protected:
    void SetUp() override {
        if (const std::string why = OffscreenUnavailable(); !why.empty())
            GTEST_SKIP() << "no offscreen GL context here: " << why;
        folder.UseTestLevelList();
    }

    // The screen rectangle of a named widget of "Main", as its RectTransform lays it out.
    static Rect RectOf(const std::string& name) {
        test::GameFixture game;
        game.engine.LoadScene("Main");
        game.engine.Frame();
        GameObject* object = game.ActiveScene().Find(name);
        EXPECT_NE(object, nullptr) << name;
        const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
        return rect ? rect->ScreenRect() : Rect{};
    }

    test::ScenarioFolder folder{"ks-window"};
    const fs::path& root = folder.Root();
};

TEST_F(WindowScreenshotTest, TheMergeScreenAtLoadAndTheWinPanelAreDrawn) {
    std::ofstream(root / "win.json")
        << R"({"duration": 3, "steps": [{"at": 0.6, "click": "Start Level Button"},
                                                                 {"at": 1.0, "click": "Start Button"}]})";
    RunOptions options;
    options.headless = true;
    options.seed = 1;
    options.assets = (root / "assets").string();
    options.dataDir = (root / "data").string();
    options.script = (root / "win.json").string();
    options.screenshots = {{(root / "load.png").string(), 0.5},
                           {(root / "fight.png").string(), 1.9},
                           {(root / "win.png").string(), 2.9}};
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    ASSERT_EQ(RunGame(options, hooks), 0);

    const Image load = Image::Load(root / "load.png");
    const Image fight = Image::Load(root / "fight.png");
    const Image win = Image::Load(root / "win.png");
    ASSERT_EQ(load.width, Screen::Width()) << "screenshots have the game's screen size";
    ASSERT_EQ(load.height, Screen::Height());
    ASSERT_EQ(win.width, load.width);
    EXPECT_GT(load.Colours(), 20u) << "not blank";
    EXPECT_GT(win.Colours(), 20u) << "not blank";

    // The merge screen is up at load: its start button lies over the fight's.
    const Rect start = RectOf("Start Level Button");
    const Vector2 besideLabel(start.xMin + 0.05f * start.Width(), start.Center().y);
    ExpectNear(load.At(besideLabel.x, besideLabel.y), {242, 140, 38}, 2, "the start level button's orange");
    EXPECT_GT(load.WhiteIn(start), 200) << "its label \"START LEVEL\"";
    EXPECT_GT(load.WhiteIn(RectOf("Level Text")), 200) << "the level number";

    const Rect next = RectOf("Next Button");
    ExpectNear(win.At(next.xMin + 0.05f * next.Width(), next.Center().y), {51, 191, 77}, 2,
               "the next button, popped up to its full size");
    EXPECT_GT(win.WhiteIn(RectOf("Win Title")), 500) << "\"Level Complete\"";
    // The panel dims what lay under it just before the win with black at 60 %.
    const Rect panel = RectOf("Win Panel");
    const Vector2 corner(panel.xMin + 10.f, panel.yMin + 10.f);
    const Pixel under = fight.At(corner.x, corner.y);
    ExpectNear(win.At(corner.x, corner.y),
               {static_cast<int>(under.r * 0.4f + 0.5f), static_cast<int>(under.g * 0.4f + 0.5f),
                static_cast<int>(under.b * 0.4f + 0.5f)},
               2, "the win panel's dimming");
}

TEST_F(WindowScreenshotTest, AScreenshotAfterTheRunEndsFailsTheRun) {
    RunOptions options;
    options.headless = true;
    options.duration = 0.5;
    options.assets = (root / "assets").string();
    options.dataDir = (root / "data").string();
    options.screenshots = {{(root / "late.png").string(), 2.0}, {(root / "missing-dir/x.png").string(), 0.1}};
    GameHooks hooks;
    hooks.registerTypes = RegisterGameTypes;
    EXPECT_EQ(RunGame(options, hooks), 1);
    EXPECT_FALSE(fs::exists(root / "late.png"));
}

class WindowMouseTest : public test::GameTest {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        game.engine.AddSystem(&input);
        input.AddSource(&mouse);
        game.engine.LoadScene("Main");
        game.engine.RunFor(0.5);
    }
    void TearDown() override {
        input.RemoveSource(&mouse);
        game.engine.RemoveSystem(&input);
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void Push(Uint32 type, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = static_cast<int>(x);
        e.button.y = static_cast<int>(y);
        SDL_PushEvent(&e);
    }
    // A left click at a window point, a frame for the press and one for the release.
    void Click(float x, float y) {
        Push(SDL_MOUSEBUTTONDOWN, x, y);
        game.engine.Frame();
        Push(SDL_MOUSEBUTTONUP, x, y);
        game.engine.Frame();
    }
    bool Started() const {
        for (const std::string& line : game.TraceOf("game"))
            if (line.find("GameStart") != std::string::npos) return true;
        return false;
    }

    InputSystem input;
    WindowInput mouse{540, 960};  // the default window: half the screen's size
};

TEST_F(WindowMouseTest, AClickOnTheStartButtonStartsTheGame) {
    GameObject* start = game.ActiveScene().Find("Start Button");
    ASSERT_NE(start, nullptr);
    const std::optional<Vector2> point = ScreenPoints::Of(*start);
    ASSERT_TRUE(point.has_value());
    const float x = point->x * 0.5f, y = (static_cast<float>(Screen::Height()) - point->y) * 0.5f;

    Click(x, 20.f);  // the top of the window: no button there
    EXPECT_FALSE(Started());
    Click(x, y);
    EXPECT_FALSE(Started()) << "the first tap is the merge screen's start level button, over it";
    Click(x, y);
    EXPECT_TRUE(Started()) << "the start button heard the mouse as a finger";
}

}  // namespace
}  // namespace ks
