/*
 * Turns gesture requests into pointer and key calls on Input, spread over frames. Click and Drag
 * send the press at once and set gesture_; later Step calls send the moves and the release, then
 * set it back to None. Hold, MoveTo, Replant and Lift leave gesture_ alone and rely on down_, so
 * Step writes nothing to the pointer for them.
 */
#include "autoplay/Finger.h"

#include "engine/input/Input.h"

namespace ks::autoplay {

void Finger::Step(double now) {
    now_ = now;
    // Done before the switch, so the key goes up whether or not a pointer gesture is under way.
    if (keyHeld_) {
        Input::ReleaseKey(key_);
        keyHeld_ = false;
    }
    switch (gesture_) {
        case Gesture::None:
            return;
        case Gesture::ClickRelease:
            Input::SetPointer(to_, false);
            down_ = false;
            gesture_ = Gesture::None;
            return;
        case Gesture::Dragging: {
            // With start_ 2.0 and seconds_ 0.5, a now of 2.25 gives 0.5, halfway. Zero or negative
            // seconds skip the division and release on the next Step.
            const double t = seconds_ <= 0 ? 1.0 : (now - start_) / seconds_;
            if (t >= 1.0) {
                position_ = to_;
                Input::SetPointer(to_, false);  // the release lands over the target
                down_ = false;
                gesture_ = Gesture::None;
                return;
            }
            position_ = Vector2::LerpUnclamped(from_, to_, static_cast<float>(t));
            Input::MovePointer(position_);
            return;
        }
    }
}

void Finger::Reset() {
    gesture_ = Gesture::None;
    down_ = false;
    keyHeld_ = false;
}

bool Finger::Click(const Vector2& at) {
    // down_ also refuses a click while Hold has the finger planted, until Lift.
    if (Busy() || down_) return false;
    position_ = to_ = at;
    Input::SetPointer(at, true);
    down_ = true;
    gesture_ = Gesture::ClickRelease;
    return true;
}

bool Finger::Drag(const Vector2& from, const Vector2& to, double seconds) {
    if (Busy() || down_) return false;
    position_ = from_ = from;
    to_ = to;
    // The start is the time of the last Step, so Step has to run earlier in the same frame.
    start_ = now_;
    seconds_ = seconds;
    Input::SetPointer(from, true);
    down_ = true;
    gesture_ = Gesture::Dragging;
    return true;
}

bool Finger::PressKey(Key key) {
    if (keyHeld_) return false;
    Input::PressKey(key);
    key_ = key;
    keyHeld_ = true;
    return true;
}

void Finger::Hold(const Vector2& at) {
    if (Busy()) return;
    position_ = at;
    Input::SetPointer(at, true);
    down_ = true;
}

void Finger::MoveTo(const Vector2& to) {
    if (Busy() || !down_) return;
    position_ = to;
    Input::MovePointer(to);
}

void Finger::Replant(const Vector2& at) {
    if (Busy() || !down_) return;
    Input::SetPointer(position_, false);
    position_ = at;
    Input::SetPointer(at, true);
}

void Finger::Lift() {
    if (Busy() || !down_) return;
    Input::SetPointer(position_, false);
    down_ = false;
}

}  // namespace ks::autoplay
