#pragma once
// Input: the state of the primary pointer and the keyboard for the current frame.
// Design notes:
// - Game code reads (GetMouseButtonDown and friends); the platform writes (SetPointer, PressKey). The
//   platform is a scenario script, the autoplay bot or a window: whatever sits at step 4 of the frame.
// - What the platform writes is pending until the frame takes it: InputSystem calls BeginFrame at step 4,
//   which turns the pending changes into this frame's state. "Went down" and "went up" hold for exactly
//   that one frame (from step 4 to step 4 of the next), so per-frame and routine code all see them.
// - A press and a release fed in the same frame both show: down and up are true, held is false.
// - Only button 0 (the primary pointer: mouse button or first finger) exists; other buttons read false.
// - Positions are screen pixels, x right, y up, (0, 0) bottom-left.
// - Static state for the process, like the pointer itself; Reset clears it (a new platform session).

#include "engine/input/Key.h"
#include "engine/math/Vector2.h"

namespace ks {

class Input {
public:
    // --- read by game code ---

    // The pointer went down this frame.
    static bool GetMouseButtonDown(int button);
    // The pointer is down.
    static bool GetMouseButton(int button);
    // The pointer went up this frame.
    static bool GetMouseButtonUp(int button);
    // The pointer position in pixels.
    static Vector2 MousePosition();
    // Where the pointer went down this frame and where it went up this frame (for dispatch).
    static Vector2 PressPosition();
    static Vector2 ReleasePosition();
    // True when this frame's release came before its press (a release and a new press in one frame).
    static bool ReleasedBeforePress();

    // The key went down this frame.
    static bool GetKeyDown(Key key);
    static bool GetKeyDown(char key) { return GetKeyDown(KeyFromChar(key)); }
    // The key is held.
    static bool GetKey(Key key);
    static bool GetKey(char key) { return GetKey(KeyFromChar(key)); }
    // The key went up this frame.
    static bool GetKeyUp(Key key);
    static bool GetKeyUp(char key) { return GetKeyUp(KeyFromChar(key)); }

    // --- written by the platform ---

    // Moves the pointer and sets its button; a change of `down` is a press or a release.
    static void SetPointer(const Vector2& position, bool down);
    // Moves the pointer without changing its button.
    static void MovePointer(const Vector2& position);
    // The key goes down (it stays held until ReleaseKey).
    static void PressKey(Key key);
    static void PressKey(char key) { PressKey(KeyFromChar(key)); }
    // The key goes up.
    static void ReleaseKey(Key key);
    static void ReleaseKey(char key) { ReleaseKey(KeyFromChar(key)); }

    // --- the frame ---

    // Takes what the platform wrote since the last call as this frame's input (step 4).
    static void BeginFrame();
    // Forgets everything: no pointer down, no key held, pointer at (0, 0).
    static void Reset();
};

}  // namespace ks
