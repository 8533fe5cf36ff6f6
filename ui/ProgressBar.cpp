#include "ui/ProgressBar.h"

#include <algorithm>

#include "engine/tween/Tween.h"
#include "levels/ZelmManagers.h"

namespace ks {

namespace {
constexpr float kFillSeconds = 0.5f;
// The bar is full at this fraction of the expected objects.
constexpr float kFullAt = 0.8f;
}  // namespace

void ProgressBar::Start() {
    const ks::LevelManager* levels = ZelmManagers::Instance().LevelManager();
    if (!levels || !levels->LevelController()) return;
    collectedObjects = 0;
    SetProgress(0.f);
}

void ProgressBar::CollectableCollected() {
    Tween::Complete(*this);
    ++collectedObjects;
    const float expected = static_cast<float>(totalCollectable) * kFullAt;
    // Without expected objects the quotient would be infinite: the bar is simply full.
    SetProgress(expected > 0.f ? static_cast<float>(collectedObjects) / expected : 1.f);
}

void ProgressBar::SetProgress(float value) {
    Image* bar = progressBar.Get();
    if (!bar) return;
    Tween::ScaleX(bar->transform(), std::min(value, 1.f), kFillSeconds).SetEase(Ease::OutBack).SetId(*this);
}

}  // namespace ks
