#pragma once
// GhostText: the floating damage number of a non-lethal hit, a pooled world-space text.
// Design notes:
// - Initalize shows the number to one decimal, turns to face the given point (a level turn), jitters a
//   little, rises 1 m in 0.25 s and sinks 0.5 m in 0.25 s; then, 0.35 s later, fades out in 0.2 s and goes
//   back to its pool fully opaque again: 1.05 s in all.
// - The tweens carry this component's identity; a number handed out again starts afresh.

#include <string>

#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"
#include "engine/ui/Text.h"

namespace ks {

class GhostText : public Component {
public:
    static constexpr float kRise = 1.f;
    static constexpr float kSink = 0.5f;
    static constexpr float kMoveSeconds = 0.25f;
    static constexpr float kStill = 0.35f;
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr float kJitter = 0.2f;

    Ref<Text> damageText;

    void Initalize(float damage, Vector3 direction);

    // The number as shown: rounded to one decimal ("12.3", "-3.0").
    static std::string Format(float damage);

private:
    void ReturnPool();
};

}  // namespace ks
