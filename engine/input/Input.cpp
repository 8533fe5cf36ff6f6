/*
 * Collects pointer and key changes in a pending state and publishes them once per frame. The
 * platform functions write only the pending half, and the game's queries read only the frame half,
 * so answers stay the same between two BeginFrame calls. Both halves live in one static
 * InputState.
 */
#include "engine/input/Input.h"

#include <bitset>

namespace ks {
namespace {

struct PointerState {
    Vector2 position;
    Vector2 pressPosition;
    Vector2 releasePosition;
    bool held = false;
    bool pressed = false;   // went down
    bool released = false;  // went up
    bool releaseFirst = false;
};

struct InputState {
    PointerState pending;
    PointerState frame;
    std::bitset<kKeyCodeCount> pendingHeld;
    std::bitset<kKeyCodeCount> pendingDown;
    std::bitset<kKeyCodeCount> pendingUp;
    std::bitset<kKeyCodeCount> held;
    std::bitset<kKeyCodeCount> down;
    std::bitset<kKeyCodeCount> up;
};

InputState& State() {
    static InputState state;
    return state;
}

// Key is a uint8_t, so each code is below the 256 bits of the key sets.
size_t Code(Key key) {
    return static_cast<size_t>(key);
}

}  // namespace

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && State().frame.pressed;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && State().frame.held;
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && State().frame.released;
}
Vector2 Input::MousePosition() {
    return State().frame.position;
}
Vector2 Input::PressPosition() {
    return State().frame.pressPosition;
}
Vector2 Input::ReleasePosition() {
    return State().frame.releasePosition;
}
bool Input::ReleasedBeforePress() {
    return State().frame.releaseFirst;
}

bool Input::GetKeyDown(Key key) {
    return key != Key::None && State().down.test(Code(key));
}
bool Input::GetKey(Key key) {
    return key != Key::None && State().held.test(Code(key));
}
bool Input::GetKeyUp(Key key) {
    return key != Key::None && State().up.test(Code(key));
}

void Input::SetPointer(const Vector2& position, bool down) {
    PointerState& p = State().pending;
    p.position = position;
    // Only a change of the button is a press or release; repeating the same state just moves the
    // pointer.
    if (down == p.held) return;
    p.held = down;
    if (down) {
        p.pressed = true;
        p.pressPosition = position;
        // A release already pending means it came first. Up then down in one frame gives true; a
        // quick tap, down then up, finds released still false here.
        p.releaseFirst = p.released;
    } else {
        p.released = true;
        p.releasePosition = position;
    }
}

void Input::MovePointer(const Vector2& position) {
    State().pending.position = position;
}

void Input::PressKey(Key key) {
    if (key == Key::None) return;
    InputState& s = State();
    // Key repeat while the key is held must not count as another press.
    if (!s.pendingHeld.test(Code(key))) s.pendingDown.set(Code(key));
    s.pendingHeld.set(Code(key));
}

void Input::ReleaseKey(Key key) {
    if (key == Key::None) return;
    InputState& s = State();
    if (s.pendingHeld.test(Code(key))) s.pendingUp.set(Code(key));
    s.pendingHeld.reset(Code(key));
}

void Input::BeginFrame() {
    InputState& s = State();
    s.frame = s.pending;
    // Only the one-frame flags are cleared. The held state and positions stay in pending, so a
    // pointer that is kept down still reads as held next frame without new writes.
    s.pending.pressed = false;
    s.pending.released = false;
    s.pending.releaseFirst = false;
    s.held = s.pendingHeld;
    s.down = s.pendingDown;
    s.up = s.pendingUp;
    s.pendingDown.reset();
    s.pendingUp.reset();
}

void Input::Reset() {
    State() = InputState{};
}

}  // namespace ks
