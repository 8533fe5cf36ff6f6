/*
 * Turns pointer events into a pressed flag and click notifications; pointer clicks go through the
 * same checks as clicks made from code.
 */
#include "engine/ui/Button.h"

namespace ks {

void Button::Click() {
    if (!interactable || !IsActiveAndEnabled()) return;
    onClick.Invoke(&gameObject());
}

void Button::OnWidgetPointerDown(const PointerEvent& /*event*/) {
    pressed_ = interactable;
}

void Button::OnWidgetPointerUp(const PointerEvent& /*event*/) {
    pressed_ = false;
}

void Button::OnWidgetClick(const PointerEvent& /*event*/) {
    Click();
}

}  // namespace ks
