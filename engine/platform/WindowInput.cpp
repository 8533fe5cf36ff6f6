/*
 * Feeds SDL's window events to the engine's input. Each call empties the event queue, turning
 * mouse positions from window pixels into screen points through the letterbox and SDL key codes
 * into engine keys. The letterbox depends on both the window size and the game's screen size, so
 * it is fitted again when either changes. A request to quit is only recorded in a flag here.
 */
#include "engine/platform/WindowInput.h"

#include <SDL.h>

#include "engine/camera/Screen.h"
#include "engine/input/Input.h"

namespace ks {
namespace {

Key KeyOf(SDL_Keycode code) {
    // SDL's letter codes are lowercase ASCII, while Key takes the uppercase value: SDLK_c is 2
    // past SDLK_a and gives 'C'.
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>('A' + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>('0' + (code - SDLK_0));
    switch (code) {
        case SDLK_SPACE:
            return Key::Space;
        case SDLK_RETURN:
            return Key::Return;
        case SDLK_TAB:
            return Key::Tab;
        case SDLK_BACKSPACE:
            return Key::Backspace;
        case SDLK_ESCAPE:
            return Key::Escape;
        case SDLK_LEFT:
            return Key::LeftArrow;
        case SDLK_RIGHT:
            return Key::RightArrow;
        case SDLK_UP:
            return Key::UpArrow;
        case SDLK_DOWN:
            return Key::DownArrow;
        default:
            return Key::None;
    }
}

}  // namespace

WindowInput::WindowInput(int windowWidth, int windowHeight)
    : windowWidth_(windowWidth), windowHeight_(windowHeight) {
    Refit();
}

void WindowInput::Refit() {
    box_ = Letterbox::Fit(windowWidth_, windowHeight_, Screen::Width(), Screen::Height());
}

void WindowInput::FeedInput(Scene& /*scene*/) {
    // The game's screen size may have been set since the last frame.
    if (box_.screenWidth != Screen::Width() || box_.screenHeight != Screen::Height()) Refit();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    windowWidth_ = event.window.data1;
                    windowHeight_ = event.window.data2;
                    Refit();
                } else if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                    quit_ = true;
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.button != SDL_BUTTON_LEFT) break;
                // A press on a bar is ignored and leaves pointerDown_ false, so its release is
                // ignored too.
                if (auto p = box_.ToScreenInside(static_cast<float>(event.button.x),
                                                 static_cast<float>(event.button.y))) {
                    Input::SetPointer(*p, true);
                    pointerDown_ = true;
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT || !pointerDown_) break;
                // A press that began on the screen must end even if the button comes up on a bar,
                // so the point is clamped. For a 540 x 960 screen in a 1080 x 1080 window, the
                // scale is 1.125 and the left bar 236.25 wide; a release at x = 100 maps to about
                // -121 and becomes 0.
                Input::SetPointer(box_.ToScreenClamped(static_cast<float>(event.button.x),
                                                       static_cast<float>(event.button.y)),
                                  false);
                pointerDown_ = false;
                break;
            case SDL_MOUSEMOTION:
                Input::MovePointer(box_.ToScreenClamped(static_cast<float>(event.motion.x),
                                                        static_cast<float>(event.motion.y)));
                break;
            case SDL_KEYDOWN:
                // A held key makes SDL send repeated key-down events; only the first counts as a
                // press.
                if (event.key.repeat) break;
                // Escape asks to quit and is still passed on as a key press below.
                if (event.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
                Input::PressKey(KeyOf(event.key.keysym.sym));
                break;
            case SDL_KEYUP:
                Input::ReleaseKey(KeyOf(event.key.keysym.sym));
                break;
            default:
                break;
        }
    }
}

}  // namespace ks
