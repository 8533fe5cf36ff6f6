#pragma once
// Finger: the bot's one pointer and its keys, as gestures that span frames.
// Design notes:
// - Every frame the bot calls Step once, at step 4, before asking for a new gesture; Step writes this
//   frame's pointer through Input, exactly as a window or a scenario would.
// - A click presses at a point and releases there the next frame; a drag presses at `from`, moves in a
//   straight line for `seconds` and releases over `to`. While one runs, Busy() is true and new gestures
//   are refused (false), so nothing is cut short.
// - Hold, MoveTo and Lift are the parts of a look drag the bot steers itself frame by frame. Replant lifts
//   and puts the finger down elsewhere in the same frame: the game sees only the press, so a finger that
//   has run to the edge of the screen starts again without a release (which would fire a Single gun).
// - A key is pressed for one frame.

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace ks::autoplay {

class Finger {
public:
    // Writes this frame's part of the gesture under way (and lets go of last frame's key).
    void Step(double now);
    // Forgets everything (a new scene): the pointer is up.
    void Reset();

    bool Busy() const { return gesture_ != Gesture::None; }
    bool Down() const { return down_; }
    Vector2 Position() const { return position_; }

    bool Click(const Vector2& at);
    bool Drag(const Vector2& from, const Vector2& to, double seconds);
    bool PressKey(Key key);

    // Look drags.
    void Hold(const Vector2& at);
    void MoveTo(const Vector2& to);
    void Replant(const Vector2& at);
    void Lift();

private:
    enum class Gesture { None, ClickRelease, Dragging };

    Gesture gesture_ = Gesture::None;
    Vector2 position_, from_, to_;
    double start_ = 0, seconds_ = 0, now_ = 0;
    bool down_ = false;
    bool keyHeld_ = false;
    Key key_ = Key::None;
};

}  // namespace ks::autoplay
