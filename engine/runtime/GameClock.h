#pragma once
// GameClock: game time from the frame count, so that waits land on their frame at every frame rate.
// Design notes:
// - Time is kept per stretch of frames with the same step and time scale: the stretch's start time plus
//   (frames into it) * scale * step, in double precision. A sum of float steps drifts (at 50 fps a 15 s
//   wait lands one frame late); a product does not, and at scale 1 the headless clock reads frame / fps
//   exactly rounded.
// - The step is a fraction (numerator / denominator): 1 / fps for the headless clock, so the division
//   happens last; the windowed clock gives its measured seconds over 1.
// - A change of step or time scale starts a new stretch at the frame where it takes effect; with a time
//   scale the game time is thus the sum of the scaled steps, as before.

#include <cstdint>

namespace ks {

class GameClock {
public:
    // Begins the current frame with this step (seconds = numerator / denominator) and time scale.
    void BeginFrame(double stepNumerator, double stepDenominator, float timeScale);
    // Moves on to the next frame.
    void EndFrame();

    // Game seconds at the start of the current frame.
    double Time() const { return time_; }
    // Game seconds at the end of the current frame (the start of the next one).
    double FrameEnd() const { return TimeAt(frame_ + 1); }
    // Frames ended so far: the index of the current frame.
    uint64_t Frame() const { return frame_; }
    // The current frame's unscaled step.
    double UnscaledStep() const { return numerator_ / denominator_; }

private:
    double TimeAt(uint64_t frame) const;

    double startTime_ = 0.0;
    uint64_t startFrame_ = 0;
    double numerator_ = 0.0;
    double denominator_ = 1.0;
    float scale_ = 1.f;
    double time_ = 0.0;
    uint64_t frame_ = 0;
};

}  // namespace ks
