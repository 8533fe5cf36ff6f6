/*
 * Turns a touch into AimActive(true), then ignores touches until the hub reports AimActive(false),
 * whoever raised it.
 */
#include "player/FireButton.h"

#include "core/ActionManager.h"
#include "engine/tween/Tween.h"

namespace ks {

void FireButton::Awake() {
    firButtonImage.Reset(GetComponent<Image>());
    ActionManager::AimActive.Add(*this, &FireButton::OnAimActive);
}

void FireButton::OnWidgetPointerDown(const PointerEvent& /*event*/) {
    if (fireButtonPressed) return;
    fireButtonPressed = true;
    FadeTo(0.f);
    // This raise also reaches the button's own OnAimActive, which returns at once on true and so
    // leaves the press in place.
    ActionManager::AimActive.Raise(true);
}

void FireButton::OnAimActive(bool active) {
    if (active) return;
    fireButtonPressed = false;
    FadeTo(1.f);
}

void FireButton::FadeTo(float alpha) {
    Image* image = firButtonImage.Get();
    if (!image) return;
    Tween::Kill(*image);
    Tween::Fade(*image, alpha, kFadeSeconds).SetEase(Ease::Linear).SetId(*image);
}

}  // namespace ks
