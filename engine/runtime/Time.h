#pragma once
// Time: the game clock the engine loop advances. Game code reads it through these functions.
// Game time is the sum of frame durations (scaled by the time scale), counted from the frame number so
// that it does not drift (GameClock.h); nothing here reads the wall clock.

#include <cstdint>

namespace ks::Time {

// Duration of the current frame in game seconds (scaled).
float DeltaTime();
// Unscaled duration of the current frame.
float UnscaledDeltaTime();
// Game seconds since the engine started (the first frame is at 0).
float GameTime();
// Same in double precision, for schedulers that compare deadlines.
double GameTimeExact();
// The fixed physics step (0.02 s unless the project settings say otherwise).
float FixedDeltaTime();
// Frames begun since the engine started; the first frame is 0.
uint64_t FrameCount();
float TimeScale();
void SetTimeScale(float scale);

}  // namespace ks::Time
