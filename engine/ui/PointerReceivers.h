#pragma once
// Pointer receivers: what a UI widget implements to hear the pointer.
// Design notes:
// - The pointer hits the topmost graphic; each event then goes to the nearest object, from the hit
//   object up through its parents, that has an enabled component implementing the event's interface,
//   and to every such component on that object.
// - Down goes at the press. Up goes at the release to the object that received the down (or, without a
//   down receiver, to the click receiver), wherever the pointer is then. Click goes at the release when
//   the pointer is still over the same click receiver it pressed.
// - These are UI events. Colliders hear the pointer through Component::OnPointerDown/OnPointerUp.

#include "engine/math/Vector2.h"

namespace ks {

struct PointerEvent {
    // Where the pointer is now, in screen pixels.
    Vector2 position;
    // Where it went down.
    Vector2 pressPosition;
};

class IPointerDownReceiver {
public:
    virtual ~IPointerDownReceiver() = default;
    virtual void OnWidgetPointerDown(const PointerEvent& event) = 0;
};

class IPointerUpReceiver {
public:
    virtual ~IPointerUpReceiver() = default;
    virtual void OnWidgetPointerUp(const PointerEvent& event) = 0;
};

class IClickReceiver {
public:
    virtual ~IClickReceiver() = default;
    virtual void OnWidgetClick(const PointerEvent& event) = 0;
};

}  // namespace ks
