#pragma once
// Eases: how a tween's progress in time maps to progress in value.
// Design notes:
// - The standard set of curves (sine, quad, cubic, quart, quint, expo, circ, elastic, back, bounce; each
//   in, out and in-out) plus linear. Back eases overshoot by 1.70158 (in-out: 1.70158 * 1.525); elastic
//   eases use a period of 0.3 (in-out: 0.45) and amplitude 1.
// - Every ease maps 0 to exactly 0 and 1 to exactly 1, so a tween always lands on its end value; between
//   them back and elastic eases go outside [0, 1].
// - OutQuad is the default ease of every tween.

#include <cstdint>

namespace ks {

enum class Ease : uint8_t {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

// The ease every tween starts with.
inline constexpr Ease kDefaultEase = Ease::OutQuad;
// Overshoot of the back eases.
inline constexpr float kBackOvershoot = 1.70158f;

namespace detail {
// The curve inside the open interval (0, 1); ApplyEase handles the ends.
float EaseInside(Ease ease, float t);
}  // namespace detail

// The eased progress for time progress t; t is clamped to [0, 1] first. Inline, so that a linear tween's
// step costs no call.
inline float ApplyEase(Ease ease, float t) {
    // The ends are exact for every curve, whatever the rounding of the formulas in between.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    return ease == Ease::Linear ? t : detail::EaseInside(ease, t);
}
// The ease's name as written in code ("OutBack"), for logs and test output.
const char* EaseName(Ease ease);

}  // namespace ks
