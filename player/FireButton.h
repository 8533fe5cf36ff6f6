#pragma once
// FireButton: the on-screen button that starts aiming.
// Design notes:
// - A pointer going down on it raises the hub's AimActive(true) once and fades the button out; it stays
//   pressed (further touches do nothing) until AimActive(false) fades it back in.
// - Fades carry the image's id and cut each other short, so a quick release never leaves the button
//   half faded. The image is found on the same object at creation and held weakly.

#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerReceivers.h"

namespace ks {

class FireButton : public Component, public IPointerDownReceiver {
public:
    static constexpr float kFadeSeconds = 0.2f;

    bool Pressed() const { return fireButtonPressed; }

    void Awake() override;
    void OnWidgetPointerDown(const PointerEvent& event) override;
    // Handler of AimActive.
    void OnAimActive(bool active);

private:
    void FadeTo(float alpha);

    bool fireButtonPressed = false;
    Ref<Image> firButtonImage;
};

}  // namespace ks
