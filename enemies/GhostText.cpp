/*
 * Plays a damage number as a chain of tweens: the rise starts the sink when it completes, and the
 * sink calls ReturnPool, which fades the text and hands the object back. All of them share one id,
 * so a single Kill stops the chain at whatever stage it has reached.
 */
#include "enemies/GhostText.h"

#include <cstdio>

#include "core/SceneObjectExtension.h"
#include "engine/runtime/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tween.h"

namespace ks {

std::string GhostText::Format(float damage) {
    char buffer[32];
    // snprintf writes at most 31 characters and the terminator, so a huge float is cut short
    // instead of overrunning the buffer.
    std::snprintf(buffer, sizeof buffer, "%.1f", static_cast<double>(damage));
    return buffer;
}

void GhostText::Initalize(float damage, Vector3 direction) {
    // A tween left from an earlier use would otherwise go on moving or fading the new number.
    Tween::Kill(TweenId(*this));
    if (Text* label = damageText.Get()) {
        label->SetText(Format(damage));
        label->SetAlpha(1.f);
    }
    Transform& t = transform();
    t.LookAt(Vector3(direction.x, t.Position().y, direction.z));
    t.SetPosition(t.Position() +
                  Vector3(Random::Range(-kJitter, kJitter), Random::Range(-kJitter, kJitter), 0.f));

    const Ref<GhostText> self(this);
    Tween::MoveY(t, kRise, kMoveSeconds)
        .SetRelative()
        .SetEase(Ease::Linear)
        .SetId(TweenId(*this))
        .OnComplete([self] {
            GhostText* ghost = self.Get();
            if (!ghost) return;
            // Relative to where the rise ended: up 1 and down 0.5 leaves the number 0.5 above its
            // start.
            Tween::MoveY(ghost->transform(), -kSink, kMoveSeconds)
                .SetRelative()
                .SetEase(Ease::Linear)
                .SetId(TweenId(*ghost))
                .OnComplete([self] {
                    if (GhostText* still = self.Get()) still->ReturnPool();
                });
        });
}

void GhostText::ReturnPool() {
    Text* label = damageText.Get();
    if (!label) {
        // Without a text there is nothing to fade, but the object still waits 0.35 + 0.2 = 0.55
        // seconds, as long as the fade would take.
        SceneObjectExtension::ReturnPool(gameObject(), PoolType::GhostText, kStill + kFadeSeconds);
        return;
    }
    const Ref<GhostText> self(this);
    Tween::Fade(*label, 0.f, kFadeSeconds)
        .SetDelay(kStill)
        .SetEase(Ease::Linear)
        .SetId(TweenId(*this))
        .OnComplete([self] {
            GhostText* ghost = self.Get();
            if (!ghost) return;
            if (Text* faded = ghost->damageText.Get()) faded->SetAlpha(1.f);
            SceneObjectExtension::ReturnPool(ghost->gameObject(), PoolType::GhostText, 0.f);
        });
}

}  // namespace ks
