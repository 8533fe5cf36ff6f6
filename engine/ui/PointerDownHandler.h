#pragma once
// PointerDownHandler: runs its listeners when the pointer goes down on the widget (a control that acts
// at the touch, such as the fire button, rather than at the release).
// Game components may instead implement IPointerDownReceiver themselves.

#include "engine/scene/Component.h"
#include "engine/ui/PointerReceivers.h"
#include "engine/ui/UiEvent.h"

namespace ks {

class PointerDownHandler : public Component, public IPointerDownReceiver {
public:
    UiEvent onPointerDown;

    void OnWidgetPointerDown(const PointerEvent& /*event*/) override { onPointerDown.Invoke(&gameObject()); }
};

}  // namespace ks
