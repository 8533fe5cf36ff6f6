/*
 * Forwards each call to the current engine, looked up anew every time, with a fixed fallback value
 * when there is none.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/Engine.h"

namespace ks::Time {

// Outside an engine (tools, plain unit tests) the clock reads as stopped at zero.
float DeltaTime() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return 0.f;
    return e->InPhysicsStep() ? e->FixedDeltaTime() : e->DeltaTime();
}
float UnscaledDeltaTime() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->UnscaledDeltaTime() : 0.f;
}
float GameTime() {
    // Float precision fades as time grows: past 16384 s neighbouring values lie about 2 ms apart.
    return static_cast<float>(GameTimeExact());
}
double GameTimeExact() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->GameTime() : 0.0;
}
float FixedDeltaTime() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FixedDeltaTime() : 0.02f;
}
uint64_t FrameCount() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->FrameCount() : 0;
}
float TimeScale() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->TimeScale() : 1.f;
}
void SetTimeScale(float scale) {
    // Without an engine the new scale is dropped and TimeScale still returns 1.
    if (Engine* e = Engine::CurrentOrNull()) e->SetTimeScale(scale);
}

}  // namespace ks::Time
