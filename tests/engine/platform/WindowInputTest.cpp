// The window's events as the game's input: SDL events pushed into SDL's queue come out of Input as the
// pointer and keys of the game's screen (SDL's event queue works without a display).
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"
#include "engine/platform/WindowInput.h"
#include "engine/runtime/Engine.h"

namespace ks {
namespace {

// Synthetic SDL events go into SDL's queue, the WindowInput under test reads them and passes them
// on to Input, and the checks ask Input what the game would see. One Feed() stands for one frame,
// so a press or release shows as new only until the next Feed(). The queue, Input and Screen are
// shared by the whole process, which is why each test starts and ends by resetting state.
class WindowInputTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
        // Events already waiting in the queue would otherwise be read by the test's first Feed().
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        Screen::SetSize(1080, 1920);
        Input::Reset();
    }
    void TearDown() override {
        Input::Reset();
        Screen::ResetSize();
        // SDL counts subsystem users, so this pairs with the init call in SetUp.
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
    }

    static void PushButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        // SDL copies the event into its queue, so a local variable is enough.
        SDL_PushEvent(&e);
    }
    static void PushMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        SDL_PushEvent(&e);
    }
    static void PushKey(Uint32 type, SDL_Keycode key, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat ? 1 : 0;
        SDL_PushEvent(&e);
    }
    // For a size change SDL carries the new width and height in data1 and data2; a close event
    // needs neither.
    static void PushWindow(Uint8 event, int w = 0, int h = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = event;
        e.window.data1 = w;
        e.window.data2 = h;
        SDL_PushEvent(&e);
    }
    // One frame's step 4: the source feeds, the frame takes it.
    void Feed() {
        input.FeedInput(scene);
        Input::BeginFrame();
    }

    Engine engine;
    Scene& scene = engine.CreateEmptyScene("Input");
    // Half the screen's size in both directions, so there are no bars and one window pixel is two
    // screen pixels.
    WindowInput input{540, 960};
};

TEST_F(WindowInputTest, TheLeftButtonIsThePointerOnTheGamesScreen) {
    PushButton(SDL_MOUSEBUTTONDOWN, 135, 240);
    Feed();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // 135 / 0.5 = 270 across, and 1920 - 240 / 0.5 = 1440 up.
    EXPECT_FLOAT_EQ(Input::PressPosition().x, 270.f) << "window pixels scaled to the 1080-wide screen";
    EXPECT_FLOAT_EQ(Input::PressPosition().y, 1440.f) << "y counts up from the bottom";

    PushMotion(270, 480);
    Feed();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FLOAT_EQ(Input::MousePosition().x, 540.f);
    EXPECT_FLOAT_EQ(Input::MousePosition().y, 960.f);

    PushButton(SDL_MOUSEBUTTONUP, 270, 480);
    Feed();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(WindowInputTest, OtherButtonsAndPressesOnTheBarsAreNotThePointer) {
    PushButton(SDL_MOUSEBUTTONDOWN, 100, 100, SDL_BUTTON_RIGHT);
    Feed();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "the right button";

    // The resize has to be queued before the press. At the old size x 100 would map to 200, which
    // is on the screen.
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 960);  // bars of 230 pixels at both sides
    PushButton(SDL_MOUSEBUTTONDOWN, 100, 480);
    Feed();
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a press on a bar";
    PushButton(SDL_MOUSEBUTTONUP, 100, 480);
    Feed();
    EXPECT_FALSE(Input::GetMouseButtonUp(0)) << "nor its release";

    PushButton(SDL_MOUSEBUTTONDOWN, 500, 480);
    Feed();
    // (500 - 230) / 0.5 = 540, which also shows that the ignored press and release did not block
    // the next press.
    EXPECT_FLOAT_EQ(Input::PressPosition().x, 540.f) << "the resized window's centre is the screen's";
}

TEST_F(WindowInputTest, ADragThatLeavesTheScreenStillEndsOnIt) {
    PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 1000, 960);
    PushButton(SDL_MOUSEBUTTONDOWN, 500, 480);
    Feed();
    PushMotion(990, 480);
    PushButton(SDL_MOUSEBUTTONUP, 995, 480);
    Feed();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    // Unclamped, the release would be at (995 - 230) / 0.5 = 1530. The press began on the screen,
    // so its release must still arrive, or the button would stay held.
    EXPECT_FLOAT_EQ(Input::ReleasePosition().x, 1080.f) << "clamped onto the screen's right edge";
}

TEST_F(WindowInputTest, KeysReachInputAndEscapeOrClosingEndsTheRun) {
    PushKey(SDL_KEYDOWN, SDLK_j);
    Feed();
    // SDL's code for the key is the lower-case letter, while Input is asked for the capital.
    EXPECT_TRUE(Input::GetKeyDown('J'));
    EXPECT_FALSE(input.QuitRequested());
    PushKey(SDL_KEYDOWN, SDLK_j, /*repeat=*/true);
    Feed();
    EXPECT_FALSE(Input::GetKeyDown('J')) << "a key repeat is no new press";
    EXPECT_TRUE(Input::GetKey('J'));
    PushKey(SDL_KEYUP, SDLK_j);
    Feed();
    EXPECT_TRUE(Input::GetKeyUp('J'));

    struct Case {
        const char* name;
        void (*push)();
    };
    const Case cases[] = {
        {"Escape", [] { PushKey(SDL_KEYDOWN, SDLK_ESCAPE); }},
        {"the window's close button", [] { PushWindow(SDL_WINDOWEVENT_CLOSE); }},
        {"quit",
         [] {
             SDL_Event e{};
             e.type = SDL_QUIT;
             SDL_PushEvent(&e);
         }},
    };
    for (const Case& c : cases) {
        // A new source for each case, so that a quit request from one case cannot make the next
        // one pass.
        WindowInput fresh(540, 960);
        c.push();
        fresh.FeedInput(scene);
        EXPECT_TRUE(fresh.QuitRequested()) << c.name;
    }
}

}  // namespace
}  // namespace ks
