/*
 * Derives game time from a frame count: BeginFrame opens a new stretch only when step or scale
 * changes, and EndFrame recomputes the time from the stretch's start.
 */
#include "engine/runtime/GameClock.h"

namespace ks {

void GameClock::BeginFrame(double stepNumerator, double stepDenominator, float timeScale) {
    if (stepNumerator == numerator_ && stepDenominator == denominator_ && timeScale == scale_) return;
    startTime_ = time_;
    startFrame_ = frame_;
    numerator_ = stepNumerator;
    denominator_ = stepDenominator;
    scale_ = timeScale;
}

void GameClock::EndFrame() {
    ++frame_;
    time_ = TimeAt(frame_);
}

double GameClock::TimeAt(uint64_t frame) const {
    const double frames = static_cast<double>(frame - startFrame_);
    // From zero at 1/50 and scale 1, frame 750 gives 750 * 1 / 50 = 15.
    return startTime_ + frames * static_cast<double>(scale_) * numerator_ / denominator_;
}

}  // namespace ks
