#pragma once
// The small enumerations that tween settings use.

#include <cstdint>

namespace ks {

// Which clock steps a tween.
enum class UpdateType : uint8_t {
    Frame,    // once per frame with the frame's (scaled) delta time, after routines (the default)
    Physics,  // once per physics step with the fixed step, before the simulation
};

// How a rotation tween with an Euler-angle target turns.
enum class RotateMode : uint8_t {
    Shortest,  // the shortest way from the start orientation to the target orientation (the default)
    Euler,     // each Euler angle runs from its start value to its target value, so 360 is a full turn
};

// The curve a path tween follows through its points.
enum class PathType : uint8_t {
    CatmullRom,  // a smooth curve through every point (centripetal Catmull-Rom)
    Linear,      // straight segments from point to point
};

// Callbacks run when a tween jumps to its end (Complete, CompleteAll, Kill with complete).
enum class CompleteCallbacks : uint8_t {
    Own,   // the tween's own start (if it had not started), update and completion callbacks; the steps
           // inside a sequence (its callback steps and the callbacks of its tweens) stay silent
    All,   // also the steps inside sequences, in timeline order
    None,  // only the end values are applied
};

}  // namespace ks
