#pragma once
// Button: a widget that runs its click listeners when pressed and released over it.
// Design notes:
// - The button needs a graphic (an Image) on its object or below it for the pointer to hit.
// - A click is a press and a release on the same button; a release elsewhere only un-presses it.
// - A button that is not interactable (or disabled, or on an inactive object) does not click, but its
//   graphic still stops the pointer from reaching what lies below.
// - IsPressed is for the renderer (a pressed tint); nothing else reads it.

#include "engine/scene/Component.h"
#include "engine/ui/PointerReceivers.h"
#include "engine/ui/UiEvent.h"

namespace ks {

class Button : public Component,
               public IPointerDownReceiver,
               public IPointerUpReceiver,
               public IClickReceiver {
public:
    bool interactable = true;
    UiEvent onClick;

    // True between a press on the button and the release.
    bool IsPressed() const { return pressed_; }
    // Clicks the button from code (as a finger would), if it is interactable, enabled and active.
    void Click();

    void OnWidgetPointerDown(const PointerEvent& event) override;
    void OnWidgetPointerUp(const PointerEvent& event) override;
    void OnWidgetClick(const PointerEvent& event) override;
    void OnDisable() override { pressed_ = false; }

private:
    bool pressed_ = false;
};

}  // namespace ks
