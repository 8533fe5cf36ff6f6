#pragma once
// WindowInput: the window's mouse and keyboard as the game's input source (step 4 of the frame).
// Design notes:
// - Each frame it takes every waiting SDL event. The left mouse button is the primary pointer: a press
//   inside the game's screen goes down at the screen point under it (Letterbox.h: scaled, y flipped); a
//   press on a letterbox bar is ignored. While the button is held, moves and the release are clamped onto
//   the screen, so a drag that leaves it still ends.
// - Keys go to Input by their letter or name (J reloads); Escape also asks the run to end, as does closing
//   the window. Key repeats are not new presses.
// - It needs SDL's event queue, not a window: it follows the window's size from its resize events.

#include "engine/input/InputSystem.h"
#include "engine/platform/Letterbox.h"

namespace ks {

class WindowInput final : public InputSource {
public:
    // A window of this size (window pixels) showing the game's screen (Screen::Width x Height).
    WindowInput(int windowWidth, int windowHeight);

    void FeedInput(Scene& scene) override;

    // True once the window was closed or Escape was pressed.
    bool QuitRequested() const { return quit_; }

private:
    void Refit();

    int windowWidth_;
    int windowHeight_;
    Letterbox box_;
    bool pointerDown_ = false;
    bool quit_ = false;
};

}  // namespace ks
